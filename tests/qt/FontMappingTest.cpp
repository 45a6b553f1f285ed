// The font description on Qt: what QFont a description asks for, what a
// choice in the font dialog writes back, the cell measured from the font's
// metrics, the dialog's keys, and View > Font, Ctrl+wheel and View > Zoom
// In, Zoom Out and Actual Size in the running window.

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <cstring>
#include <utility>

#include "QtTests.h"
#include "WindowFixture.h"
#include "qt/FixedPitchFontDialog.h"
#include "qt/MainFrame.h"
#include "qt/TerminalFont.h"

namespace vosta::qt::test {
namespace {

// Checks the conversion between the terminal's font description and a QFont in both directions,
// then the font dialog, then a running window that uses both. The conversion and measuring tests
// call the free functions directly, with expected numbers written out for IPAGothic. The window
// tests drive commands, menu items and wheel events, and take MeasureCell of the resulting
// description as the expected cell. The slots share no state: each makes its own description,
// dialog or window. IPAGothic and the DejaVu faces named here must be installed, since the pixel
// sizes and families compared are theirs.
class FontMappingTest : public QObject {
    Q_OBJECT
private slots:
    void ADescriptionAsksForItsQFont();
    void AChosenFontIsWrittenIntoTheDescription();
    void TheCellIsTheAverageWidthAndTheLineHeight();
    void TheDialogOffersFixedPitchFacesOnly();
    void TheDialogsLabelsLeadToTheirLists();
    void ViewFontChangesTheCellAndCancelChangesNothing();
    void CtrlWheelAndTheViewMenuZoomWithinTheDialogsSizes();
};

// A negative height is the character size in pixels, so -20 gives 20. A positive one is the height
// of the whole line: 17 gives 16, because IPAGothic's line at 16 pixels is 17 high. Zero gives the
// default 16, and a weight of 0 becomes 400.
void FontMappingTest::ADescriptionAsksForItsQFont() {
    const struct {
        const char* what;
        int height, weight;
        uint8_t italic, underline, pitchAndFamily;
        const char* face;
        int pixelSize;
        int qtWeight;
        // Null where the family depends on the fonts of the machine; the row then checks only what
        // is asked for, not what is found.
        const char* resolvedFamily;
    } cases[] = {
        {"built-in Fixedsys at its default size", 0, 0, 0, 0, 0x31, "Fixedsys", 16, 400, "IPAGothic"},
        {"a character height", -20, 700, 1, 1, 0x31, "IPAGothic", 20, 700, "IPAGothic"},
        {"a cell height: the largest size whose line fits", 17, 400, 0, 0, 0x31, "IPAGothic", 16, 400, "IPAGothic"},
        {"a missing face is substituted", -14, 0, 0, 0, 0x31, "NoSuchFace", 14, 400, nullptr},
    };
    for (const auto& c : cases) {
        LogFont font = BuiltInLogFont();
        font.height = c.height;
        font.weight = c.weight;
        font.italic = c.italic;
        font.underline = c.underline;
        font.pitchAndFamily = c.pitchAndFamily;
        // Clears the whole array first, so that no tail of the built-in name stays behind a
        // shorter one.
        std::memset(font.faceName, 0, sizeof font.faceName);
        std::strcpy(font.faceName, c.face);
        const QFont q = FontFromLogFont(font);
        QVERIFY2(q.pixelSize() == c.pixelSize, c.what);
        QVERIFY2(q.weight() == c.qtWeight, c.what);
        QVERIFY2(q.italic() == (c.italic != 0), c.what);
        QVERIFY2(q.underline() == (c.underline != 0), c.what);
        QVERIFY2(q.fixedPitch(), c.what);
        // QFontInfo reports the font really matched; the QFont's own family would only repeat the
        // name requested.
        if (c.resolvedFamily) QVERIFY2(QFontInfo(q).family() == c.resolvedFamily, c.what);
    }
}

void FontMappingTest::AChosenFontIsWrittenIntoTheDescription() {
    QFont chosen(QStringLiteral("IPAGothic"));
    chosen.setPixelSize(20);
    chosen.setWeight(QFont::Bold);
    chosen.setItalic(true);
    LogFont font = BuiltInLogFont();
    font.charSet = 0;  // not touched by the choice
    LogFontFromFont(chosen, font);
    // Written as a negative character height, the form that FontFromLogFont reads back as the same
    // 20 pixels.
    QCOMPARE(font.height, -20);
    QCOMPARE(font.weight, 700);
    QCOMPARE(int(font.italic), 1);
    QCOMPARE(int(font.underline), 0);
    QCOMPARE(int(font.pitchAndFamily), 0x31);
    QCOMPARE(QByteArray(font.faceName), QByteArray("IPAGothic"));
    QCOMPARE(int(font.charSet), 0);

    // A face name of 20 double-byte characters keeps the 15 that fit 31 bytes.
    QFont japanese(QString(20, QChar(0x6F22)));  // 漢 × 20
    // The 20 characters would need 40 bytes. A sixteenth would end at byte 32, so the name stops
    // after 15 × 2 = 30 and no character is cut in half.
    LogFontFromFont(japanese, font);
    QCOMPARE(std::strlen(font.faceName), size_t(30));
    // These two bytes are 漢 in code page 932, so the name is stored in that encoding and not as
    // UTF-8.
    QCOMPARE(QByteArray(font.faceName, 2), QByteArray("\x8a\xbf"));
}

void FontMappingTest::TheCellIsTheAverageWidthAndTheLineHeight() {
    // The width is half the pixel size, but the height is the font's line height and exceeds it by
    // one or two pixels.
    const struct { int pixelSize, width, height; } cases[] = {{16, 8, 17}, {20, 10, 22}, {12, 6, 13}};
    for (const auto& c : cases) {
        QFont q(QStringLiteral("IPAGothic"));
        q.setPixelSize(c.pixelSize);
        const CellSize cell = MeasureCell(q);
        QCOMPARE(cell.width, c.width);
        QCOMPARE(cell.height, c.height);
    }
}

void FontMappingTest::TheDialogOffersFixedPitchFacesOnly() {
    const QStringList faces = FixedPitchFontDialog::FixedPitchFamilies();
    QVERIFY(faces.contains("IPAGothic"));  // dual-width: Qt's own filter leaves it out
    QVERIFY(faces.contains("DejaVu Sans Mono"));
    QVERIFY(!faces.contains("DejaVu Sans"));
    QVERIFY(!faces.contains("IPAPGothic"));
}

void FontMappingTest::TheDialogsLabelsLeadToTheirLists() {
    FixedPitchFontDialog dialog(QFont(QStringLiteral("IPAGothic")), nullptr);
    dialog.show();
    // Alt keys act as shortcuts of the active window, so the key presses below need the dialog to
    // be active first.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // A label's "&" marks its key; it is shown underlined only with a buddy.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('&'))) QVERIFY2(label->buddy(), qPrintable(label->text()));
    }
    QListWidget* sizes = nullptr;
    QListWidget* faces = nullptr;
    // The two lists are told apart by content: the one with an entry that reads exactly "12" holds
    // the sizes, the other the faces.
    for (QListWidget* list : dialog.findChildren<QListWidget*>()) {
        (list->findItems(QStringLiteral("12"), Qt::MatchExactly).isEmpty() ? faces : sizes) = list;
    }
    QVERIFY(sizes && faces);
    QTest::keyClick(&dialog, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), sizes);
    // The focus is on the sizes by now, so this press has to move it to pass.
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), faces);
}

void FontMappingTest::ViewFontChangesTheCellAndCancelChangesNothing() {
    WindowFixture w;
    QVERIFY(w.shown);
    QString startedWith;
    // The answer is set up before the command, because the command returns only once the modal
    // dialog has been closed.
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<FixedPitchFontDialog*>(modal);
        if (!dialog) return;
        startedWith = dialog->SelectedFont().family();
        dialog->reject();
    });
    w.app->Shell().OnCommand(CommandId::Font);
    QCOMPARE(startedWith, QStringLiteral("IPAGothic"));  // "Fixedsys" as it stands in
    QCOMPARE(w.Doc().cellWidth, 8);
    // Still 0, not -16: cancelling does not even write the default size out as a number.
    QCOMPARE(w.Terminal().font.height, 0);
    QCOMPARE(w.app->View().CaretState().width, 2);

    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<FixedPitchFontDialog*>(modal);
        if (!dialog) return;
        dialog->Select(QStringLiteral("IPAGothic"), 16, false, false);
        dialog->accept();
    });
    w.app->Shell().OnCommand(CommandId::Font);
    // 16 points: the description keeps the size in pixels, and the cell is
    // what that font measures.
    const LogFont& chosen = w.Terminal().font;
    // A bound and not an exact value, since pixels per point depend on the screen: at 96 dots per
    // inch 16 points are about 21 pixels.
    QVERIFY(chosen.height <= -20);
    QCOMPARE(QByteArray(chosen.faceName), QByteArray("IPAGothic"));
    const CellSize cell = MeasureCell(FontFromLogFont(chosen));
    QVERIFY(cell.width >= 10);
    QCOMPARE(w.Doc().cellWidth, cell.width);
    QCOMPARE(w.Doc().cellHeight, cell.height);
    QCOMPARE(w.app->View().CaretState().width, cell.width / 4);
    QCOMPARE(w.app->View().CaretState().height, cell.height);
    // The next paint fits the rows of the new cell into the same height.
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));
    // Whole rows only, and at most 50: a canvas 500 high with a cell of 22 would show 22 rows.
    QCOMPARE(w.Doc().visibleRows, std::min(50, w.Canvas()->height() / cell.height));
}

void FontMappingTest::CtrlWheelAndTheViewMenuZoomWithinTheDialogsSizes() {
    // The zoom's ends are the heights a choice of the dialog's smallest and
    // largest size writes.
    QtFontServices fonts;
    fonts.CreateFont(BuiltInLogFont());
    const PixelRange range = fonts.DialogPixels();
    for (const auto& [points, pixels] : {std::pair{FixedPitchFontDialog::SmallestPointSize(), range.smallest},
                                         std::pair{FixedPitchFontDialog::LargestPointSize(), range.largest}}) {
        FixedPitchFontDialog dialog(fonts.Font(), nullptr);
        dialog.Select(QStringLiteral("IPAGothic"), points, false, false);
        LogFont chosen = BuiltInLogFont();
        LogFontFromFont(dialog.SelectedFont(), chosen);
        QCOMPARE(chosen.height, -pixels);
    }
    // Strictly inside the range, so the steps below, up to two pixels larger and one smaller, have
    // room on either side.
    QVERIFY(range.smallest < kDefaultPixelSize && kDefaultPixelSize < range.largest);

    WindowFixture w;
    QVERIFY(w.shown);
    TerminalCanvas* canvas = w.Canvas();
    // An angle delta of 120 is one notch. sendEvent delivers at once, so the font can be compared
    // right after each call.
    const auto wheel = [canvas](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(100, 100);
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &event);
    };
    // A reference to the live description, so each comparison below sees the height as last
    // zoomed.
    const LogFont& font = w.Terminal().font;
    const int startWidth = w.Doc().cellWidth;
    wheel(120, Qt::ControlModifier);  // a notch away: a pixel larger
    QCOMPARE(font.height, -(kDefaultPixelSize + 1));
    const CellSize cell = MeasureCell(FontFromLogFont(font));
    QCOMPARE(w.Doc().cellHeight, cell.height);
    QCOMPARE(w.app->View().CaretState().height, cell.height);
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));
    QCOMPARE(w.Doc().visibleRows, std::min(50, w.Canvas()->height() / cell.height));

    wheel(120, Qt::NoModifier);  // the history's, not the font's
    QCOMPARE(font.height, -(kDefaultPixelSize + 1));
    QVERIFY(w.Terminal().terminal.scroll.HistoryShown());
    wheel(60, Qt::NoModifier);  // half a notch of each adds up to no zoom
    wheel(60, Qt::ControlModifier);
    QCOMPARE(font.height, -(kDefaultPixelSize + 1));
    // The second half notch with Ctrl completes the first: 60 + 60 = 120, one pixel larger.
    wheel(60, Qt::ControlModifier);
    QCOMPARE(font.height, -(kDefaultPixelSize + 2));
    // Three notches in one event take three steps: from two above the default to one below it.
    wheel(-360, Qt::ControlModifier);
    QCOMPARE(font.height, -(kDefaultPixelSize - 1));

    // The View menu, as it opens, asks the core which items are enabled.
    const MainFrame& frame = w.app->Frame();
    // Found by position, the third menu on the bar, so a change in the order of the menus must be
    // followed here.
    QMenu* view = frame.menuBar()->actions().at(2)->menu();
    // Emitted by hand because the menu is never opened; trigger() does nothing on a disabled item.
    emit view->aboutToShow();
    frame.ItemOf(CommandId::ZoomIn)->trigger();
    // Zooming back to the default size leaves it as an explicit height, which is not the same as
    // the built-in 0.
    QCOMPARE(font.height, -kDefaultPixelSize);
    frame.ItemOf(CommandId::ZoomOut)->trigger();
    QCOMPARE(font.height, -(kDefaultPixelSize - 1));
    QVERIFY(frame.ItemOf(CommandId::ActualSize)->isEnabled());
    frame.ItemOf(CommandId::ActualSize)->trigger();  // the built-in font's own height again
    QCOMPARE(font.height, 0);
    QCOMPARE(w.Doc().cellWidth, startWidth);
    // The enabled state is worked out as the menu opens, so it has to be asked for again after the
    // height changed.
    emit view->aboutToShow();
    QVERIFY(!frame.ItemOf(CommandId::ActualSize)->isEnabled());
    QCOMPARE(frame.ItemOf(CommandId::ZoomIn)->text(), QStringLiteral("Zoom &In"));
    QCOMPARE(frame.ItemOf(CommandId::ActualSize)->text(), QStringLiteral("&Actual Size"));
}

}  // namespace

// The class is local to this unit, so the test is handed out as a plain QObject. It has no parent,
// and deleting it is left to the caller.
QObject* NewFontMappingTest() { return new FontMappingTest; }

}  // namespace vosta::qt::test

#include "FontMappingTest.moc"
