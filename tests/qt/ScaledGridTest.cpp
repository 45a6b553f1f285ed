// The grid at a device pixel ratio above 1: its glyphs drawn in device
// pixels, sharp, not enlarged from the one-to-one drawing; its cells where
// the core places them, scaled. ctest runs this class with QT_SCALE_FACTOR=2,
// so the whole window is looked at as the operator's scaled screen shows it,
// through both of the view's paths: the backing store's image and an image
// of the view's own.

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <cstring>
#include <string>

#include "QtTests.h"
#include "WindowFixture.h"
#include "qt/GridGlyphs.h"
#include "qt/GridPainter.h"
#include "qt/TerminalFont.h"

namespace vosta::qt::test {
namespace {

bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

// Pixels with ink between columns [from, to) of the image, over rows [top, bottom).
int Ink(const QImage& image, int from, int to, int top, int bottom) {
    int n = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x) n += Dark(image.pixel(x, y));
    return n;
}

// The 2x2 blocks, on even coordinates, whose four pixels are not all alike.
// An image enlarged from one drawn at one pixel per point has none.
int MixedBlocks(const QImage& image) {
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
        }
    return mixed;
}

// "A", "─" and "漢" at columns 0, 10 and 20 of one row.
const uint8_t* SampleRow() {
    static uint8_t row[kColumns];
    std::memset(row, ' ', sizeof row);
    std::memcpy(row, "A", 1);
    std::memcpy(row + 10, "\x84\x9f", 2);
    std::memcpy(row + 20, "\x8a\xbf", 2);
    std::memcpy(row + 30, "x", 1);
    return row;
}

class ScaledGridTest : public QObject {
    Q_OBJECT
private slots:
    void TilesAreDrawnInDevicePixels();
    void CellsArePlacedAtTheRatioAndDrawnSharp();
    void TheWindowDrawsTheGridAtItsDevicePixelRatio();
};

void ScaledGridTest::TilesAreDrawnInDevicePixels() {
    GridGlyphs glyphs(FontFromLogFont(BuiltInLogFont()));
    const struct {
        qreal ratio;
        QSize single, pair;
    } cases[] = {
        {1.0, {8, 17}, {16, 17}},
        {1.5, {12, 26}, {24, 26}},  // 25.5 pixels high, rounded up
        {2.0, {16, 34}, {32, 34}},
        {3.0, {24, 51}, {48, 51}},
    };
    for (const auto& c : cases) {
        const QString label = QStringLiteral("ratio %1").arg(c.ratio);
        const QImage* single = glyphs.SingleTile('A', 8, 17, c.ratio);
        const QImage* pair = glyphs.PairTile(0x8a, 0xbf, 8, 17, c.ratio);  // 漢
        QVERIFY2(single && pair, qPrintable(label));
        QCOMPARE(single->size(), c.single);
        QCOMPARE(pair->size(), c.pair);
        QCOMPARE(single->devicePixelRatio(), c.ratio);
        QVERIFY2(Ink(*single, 0, single->width(), 0, single->height()) > 0, qPrintable(label));
    }
    // Back at one pixel per point: the tiles of that ratio again.
    QCOMPARE(glyphs.SingleTile('A', 8, 17, 1.0)->size(), QSize(8, 17));
}

void ScaledGridTest::CellsArePlacedAtTheRatioAndDrawnSharp() {
    GridGlyphs glyphs(FontFromLogFont(BuiltInLogFont()));
    const int cw = 8, ch = 17;
    auto draw = [&](qreal ratio) {
        QImage image(qRound(kColumns * cw * ratio), qRound(ch * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        GridPainter rows(glyphs, image, image.rect(), cw, ch);
        rows.DrawRow(0, {SampleRow(), 0, 0});
        return image;
    };
    for (qreal ratio : {1.5, 2.0}) {
        const QString label = QStringLiteral("ratio %1").arg(ratio);
        const QImage image = draw(ratio);
        auto at = [ratio](int column) { return static_cast<int>(std::lround(column * 8 * ratio)); };
        const int h = image.height();
        // Each glyph within its cells' device pixels, nothing between them.
        QVERIFY2(Ink(image, at(0), at(1), 0, h) > 0, qPrintable(label));
        QCOMPARE(Ink(image, at(1), at(10), 0, h), 0);
        QVERIFY2(Ink(image, at(10), at(11), 0, h) > 0 && Ink(image, at(11), at(12), 0, h) > 0, qPrintable(label));
        QCOMPARE(Ink(image, at(12), at(20), 0, h), 0);
        QVERIFY2(Ink(image, at(20), at(21), 0, h) > 0 && Ink(image, at(21), at(22), 0, h) > 0, qPrintable(label));
        QCOMPARE(Ink(image, at(22), at(30), 0, h), 0);
        QVERIFY2(Ink(image, at(30), at(31), 0, h) > 0, qPrintable(label));
        QCOMPARE(Ink(image, at(31), image.width(), 0, h), 0);
    }
    // At 2 the glyphs are drawn anew at twice the size, not the one-to-one
    // drawing enlarged.
    const QImage sharp = draw(2.0);
    const QImage doubled = draw(1.0).scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QCOMPARE(MixedBlocks(doubled), 0);
    QVERIFY2(MixedBlocks(sharp) > 20, qPrintable(QString::number(MixedBlocks(sharp))));
}

void ScaledGridTest::TheWindowDrawsTheGridAtItsDevicePixelRatio() {
    WindowFixture w;
    QVERIFY(w.shown);
    TerminalCanvas* canvas = w.Canvas();
    QCOMPARE(canvas->devicePixelRatioF(), 2.0);  // QT_SCALE_FACTOR=2
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    QCOMPARE(cw, 8);  // the cells stay in device-independent pixels
    QCOMPARE(ch, 17);
    w.Doc().cursorRow = 10;  // the caret out of the row looked at
    std::memcpy(w.Doc().ScreenRow(0), SampleRow(), kColumns);
    w.app->View().RepaintNow();

    // Through the backing store's path (an image of 32-bit pixels the
    // painter scales by 2: also what a grab of the widget paints into), and
    // through the view's own image (a target of other pixels).
    QImage store(canvas->size() * 2, QImage::Format_RGB32);
    store.setDevicePixelRatio(2.0);
    canvas->render(&store);
    QImage other(canvas->size() * 2, QImage::Format_RGB888);
    other.setDevicePixelRatio(2.0);
    canvas->render(&other);
    const QImage grabbed = canvas->grab().toImage();
    for (const QImage& image : {store, other, grabbed}) {
        QCOMPARE(image.size(), canvas->size() * 2);
        const int top = 0, bottom = 2 * ch;
        QVERIFY(Ink(image, 0, 2 * cw, top, bottom) > 0);  // A
        QCOMPARE(Ink(image, 2 * cw, 20 * cw, top, bottom), 0);
        QVERIFY(Ink(image, 20 * cw, 24 * cw, top, bottom) > 0);  // ─ over two cells
        QCOMPARE(Ink(image, 24 * cw, 40 * cw, top, bottom), 0);
        QVERIFY(Ink(image, 40 * cw, 44 * cw, top, bottom) > 0);  // 漢
        QCOMPARE(Ink(image, 44 * cw, 60 * cw, top, bottom), 0);
        QCOMPARE(Ink(image, 62 * cw, image.width(), top, bottom), 0);
        QVERIFY2(MixedBlocks(image.copy(0, 0, 62 * cw, 2 * ch)) > 20, "the grid is enlarged, not drawn at 2");
    }
}

}  // namespace

QObject* NewScaledGridTest() { return new ScaledGridTest; }

}  // namespace vosta::qt::test

#include "ScaledGridTest.moc"
