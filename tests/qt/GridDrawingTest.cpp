// What the terminal widget draws, looked at in its rendered image: each
// cell at column × cell width, a double-byte character as one glyph two
// cells wide (also when the face's own glyph is not), black on white, a
// solid caret a quarter of a cell wide at the cursor, and the rows moved
// left by the columns scrolled off in a window narrower than the grid. And
// its scroll bars, which show the position the core chose for the
// operator's action.

#include <QAbstractSlider>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>

#include "QtTests.h"
#include "WindowFixture.h"

namespace vosta::qt::test {
namespace {

// The ink of a rendered row: which pixel columns hold a dark pixel.
struct RowInk {
    RowInk(const QImage& image, int top, int height) {
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = top; y < top + height && y < image.height(); ++y) ink = ink || qGray(image.pixel(x, y)) < 128;
            columns.push_back(ink);
        }
    }
    int Count(int from, int to) const {
        int n = 0;
        for (int x = from; x < to && x < static_cast<int>(columns.size()); ++x) n += columns[static_cast<size_t>(x)];
        return n;
    }
    std::vector<bool> columns;
};

class GridDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void CellsArePlacedByTheirIndexAndPairsSpanTwoCells();
    void APairIsTwoCellsWideAlsoWhenTheGlyphIsNot();
    void TheCaretIsASolidQuarterCellAtTheCursor();
    void TheVerticalBarShowsThePositionTheCoreChose();
    void PageRightDrawsTheRowsFromTheFirstColumnScrolledTo();

private:
    static QImage Render(WindowFixture& w) {
        w.app->View().RepaintNow();
        return w.Canvas()->grab().toImage();
    }
    // The grid with the cursor out of the way, below the rows looked at.
    static void Put(WindowFixture& w, int row, int column, const char* bytes) {
        w.Doc().cursorRow = 10;
        std::memcpy(w.Doc().ScreenRow(row) + column, bytes, std::strlen(bytes));
    }
};

void GridDrawingTest::CellsArePlacedByTheirIndexAndPairsSpanTwoCells() {
    WindowFixture w;
    QVERIFY(w.shown);
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    QCOMPARE(cw, 8);  // IPAGothic at 16 pixels for "Fixedsys"
    QCOMPARE(ch, 17);
    Put(w, 0, 0, "A");
    Put(w, 0, 10, "\x84\x9f");  // ─, a line across the whole glyph
    Put(w, 0, 20, "\x8a\xbf");  // 漢
    Put(w, 0, 30, "-");
    Put(w, 0, 40, "\x81\xa1");         // ■, solid
    Put(w, 1, 3, "\x83\x41\x83\x43");  // アイ: two pairs one after the other
    const QImage image = Render(w);
    const RowInk row0(image, 0, ch), row1(image, ch, ch);

    QVERIFY(row0.Count(0, cw) > 0);        // A in its cell
    QCOMPARE(row0.Count(cw, 10 * cw), 0);  // nothing up to the pair
    // ─ spans both of its cells, and no further.
    QVERIFY(row0.Count(10 * cw, 11 * cw) >= cw - 1);
    QVERIFY(row0.Count(11 * cw, 12 * cw) >= cw - 1);
    QCOMPARE(row0.Count(12 * cw, 20 * cw), 0);
    // 漢 has ink in both halves of its two cells.
    QVERIFY(row0.Count(20 * cw, 21 * cw) > 0);
    QVERIFY(row0.Count(21 * cw, 22 * cw) > 0);
    QCOMPARE(row0.Count(22 * cw, 30 * cw), 0);
    QVERIFY(row0.Count(30 * cw, 31 * cw) > 0);
    QCOMPARE(row0.Count(31 * cw, 40 * cw), 0);
    QCOMPARE(row0.Count(42 * cw, image.width()), 0);
    // ア starts at cell 3, イ at cell 5: each in its own two cells.
    QVERIFY(row1.Count(3 * cw, 5 * cw) > 0);
    QVERIFY(row1.Count(5 * cw, 7 * cw) > 0);
    QCOMPARE(row1.Count(0, 3 * cw), 0);
    QCOMPARE(row1.Count(7 * cw, image.width()), 0);

    // Black on white: blank cells are white, the solid square black.
    QCOMPARE(image.pixel(50 * cw, ch / 2) & 0xFFFFFF, 0xFFFFFFu);
    int darkest = 255;
    for (int x = 40 * cw; x < 42 * cw; ++x)
        for (int y = 0; y < ch; ++y) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest < 16, qPrintable(QString::number(darkest)));
}

void GridDrawingTest::APairIsTwoCellsWideAlsoWhenTheGlyphIsNot() {
    // At 15 pixels IPAGothic's cell is 8 wide but its double-byte glyphs
    // advance 15: they are drawn stretched to the 16 pixels of two cells.
    WindowFixture w("[Font]\r\nHeight=-15\r\nFaceName=IPAGothic\r\nPitchAndFamily=49\r\n");
    QVERIFY(w.shown);
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    QCOMPARE(cw, 8);
    Put(w, 0, 10, "\x84\x9f\x84\x9f");  // ──
    const RowInk row(Render(w), 0, ch);
    QVERIFY(row.Count(10 * cw, 14 * cw) >= 4 * cw - 2);  // one unbroken line over four cells
    QCOMPARE(row.Count(0, 10 * cw), 0);
    QCOMPARE(row.Count(14 * cw, 20 * cw), 0);
}

void GridDrawingTest::TheCaretIsASolidQuarterCellAtTheCursor() {
    WindowFixture w;
    QVERIFY(w.shown);
    w.app->Frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.app->Frame()));
    w.Canvas()->setFocus();
    QVERIFY(WindowFixture::WaitFor([&] { return w.Canvas()->hasFocus(); }));
    w.Doc().cursorCol = 5;
    w.Doc().cursorRow = 2;
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    const QImage image = Render(w);
    for (int y = 2 * ch; y < 3 * ch; ++y) {
        QCOMPARE(image.pixel(5 * cw, y) & 0xFFFFFF, 0u);
        QCOMPARE(image.pixel(5 * cw + cw / 4 - 1, y) & 0xFFFFFF, 0u);
        QCOMPARE(image.pixel(5 * cw + cw / 4, y) & 0xFFFFFF, 0xFFFFFFu);
    }
    QCOMPARE(image.pixel(5 * cw, 3 * ch) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(image.pixel(5 * cw, 2 * ch - 1) & 0xFFFFFF, 0xFFFFFFu);
}

void GridDrawingTest::TheVerticalBarShowsThePositionTheCoreChose() {
    WindowFixture w;
    QVERIFY(w.shown);
    std::string lines;
    for (int k = 0; k < 60; ++k) lines += "line\r\n";
    w.Terminal().terminal.local.PutLocalText(lines.c_str());
    const ViewScroll& scroll = w.Terminal().terminal.scroll;
    QScrollBar* bar = w.app->View().Bar(ScrollBar::Vertical);
    const int bottom = 60 - w.Doc().visibleRows + 1;
    QCOMPARE(scroll.TopHistoryLine(), bottom);
    QCOMPARE(bar->maximum(), bottom);
    QCOMPARE(bar->value(), bottom);

    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QVERIFY(scroll.HistoryShown());
    QCOMPARE(scroll.TopHistoryLine(), bottom - kScrollPageStep);
    QCOMPARE(bar->value(), bottom - kScrollPageStep);
    bar->setSliderPosition(3);  // the thumb dragged
    QCOMPARE(scroll.TopHistoryLine(), 3);
    QCOMPARE(bar->value(), 3);
    // The bar's own step would go to its top; the history view stays where it was.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(scroll.TopHistoryLine(), 3);
    QCOMPARE(bar->value(), 3);
}

void GridDrawingTest::PageRightDrawsTheRowsFromTheFirstColumnScrolledTo() {
    WindowFixture w;
    QVERIFY(w.shown);
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    // A window 60 cells wide.
    MainFrame& frame = w.app->Frame();
    frame.resize(frame.width() - (w.Canvas()->width() - 60 * cw), frame.height());
    QVERIFY(WindowFixture::WaitFor([&] { return w.Canvas()->width() == 60 * cw; }));
    // The horizontal bar comes with the narrower window and takes its height
    // from the rows; a paint with another number of rows lays the screen out
    // anew, so the rows are settled before the cells are put.
    Render(w);
    QVERIFY(WindowFixture::WaitFor([&] { return w.app->View().Bar(ScrollBar::Horizontal)->isVisible(); }));
    Render(w);
    Put(w, 0, 10, "A");
    Put(w, 0, 62, "B");  // past the window's right edge
    const RowInk before(Render(w), 0, ch);
    QVERIFY(before.Count(10 * cw, 11 * cw) > 0);
    QCOMPARE(before.Count(0, 10 * cw), 0);
    QCOMPARE(before.Count(11 * cw, 60 * cw), 0);

    // Page Right scrolls five columns: A is drawn in cell 5, and B comes into the window.
    w.app->View().Bar(ScrollBar::Horizontal)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(w.Terminal().terminal.scroll.ColumnOffset(), 5);
    const RowInk after(Render(w), 0, ch);
    QVERIFY(after.Count(5 * cw, 6 * cw) > 0);
    QVERIFY(after.Count(57 * cw, 58 * cw) > 0);
    QCOMPARE(after.Count(0, 5 * cw), 0);
    QCOMPARE(after.Count(6 * cw, 57 * cw), 0);
}

}  // namespace

QObject* NewGridDrawingTest() { return new GridDrawingTest; }

}  // namespace vosta::qt::test

#include "GridDrawingTest.moc"
