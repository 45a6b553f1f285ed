// The window's own costs, on Qt's offscreen platform: a full repaint of 50
// rows of Japanese text (the grid painter alone, and the whole paint of the
// view through its backing store), and a repaint request as the core makes
// one per stored byte, against a QWidget::update() per byte.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/window/window_paint_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "qt/GridGlyphs.h"
#include "qt/GridPainter.h"
#include "qt/TerminalCanvas.h"
#include "qt/TerminalFont.h"
#include "qt/VostaApp.h"
#include "support/TempDirectory.h"

namespace {

using namespace vosta;

// "000001 ロボット コントローラ 接続テスト ﾛﾎﾞｯﾄ ｺﾝﾄﾛｰﾗ 表示 ソフト 機能" padded to 80 bytes, as the
// Shift-JIS stream of the throughput runs shows it.
std::string JapaneseRow(int n) {
    static const char kText[] =
        "\x83\x8d\x83\x7b\x83\x62\x83\x67 \x83\x52\x83\x93\x83\x67\x83\x8d\x81\x5b\x83\x89 "
        "\x90\xda\x91\xb1\x83\x65\x83\x58\x83\x67 \xdb\xce\xde\xaf\xc4 \xba\xdd\xc4\xdb\xb0\xd7 "
        "\x95\x5c\x8e\xa6 \x83\x5c\x83\x74\x83\x67 \x8b\x40\x94\x5c";
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%06d ", n);
    std::string row = std::string(prefix) + kText;
    row.resize(kColumns, ' ');
    return row;
}

struct Window {
    Window() {
        app = std::make_unique<qt::VostaApp>([this](PosixPlatform& posix) {
            return SettingsFile::InDirectory(posix.settings, folder.Path(), kSettingsFileName);
        });
        app->InitInstance();
        // 50 rows of 17 pixels and 80 columns of 8, with room for the bars.
        app->Frame().resize(80 * 8 + 40, 50 * 17 + 60);
        QApplication::processEvents();
        for (int r = 0; r < kScreenRows; ++r)
            std::memcpy(app->Terminal().doc.ScreenRow(r), JapaneseRow(r + 1).data(), kColumns);
        app->View().RepaintNow();
    }
    test::TempDirectory folder;
    std::unique_ptr<qt::VostaApp> app;  // goes before its folder
};

std::unique_ptr<Window> g_window;  // made at first use, gone before the application

Window& TheWindow() {
    if (!g_window) g_window = std::make_unique<Window>();
    return *g_window;
}

// The 50 rows drawn into the frame image by the grid painter: white fill,
// 80 cells a row looked up and their tiles copied. The glyphs' tiles are
// drawn once, at the first paint; BM_GridPainterFirstPaint shows that cost.
void BM_GridPainterFiftyJapaneseRows(benchmark::State& state) {
    Window& w = TheWindow();
    const TerminalDocument& doc = w.app->Terminal().doc;
    qt::GridGlyphs glyphs(qt::FontFromLogFont(BuiltInLogFont()));
    QImage frame(80 * 8, 50 * 17, QImage::Format_RGB32);
    for (auto _ : state) {
        frame.fill(Qt::white);
        qt::GridPainter rows(glyphs, frame, frame.rect(), 8, 17);
        for (int i = 0; i < kScreenRows; ++i) rows.DrawRow(i, {doc.ScreenRow(i), 0, i * 17});
    }
}
BENCHMARK(BM_GridPainterFiftyJapaneseRows)->Unit(benchmark::kMicrosecond);

// The same with fresh glyph tables each time: the glyph lookups and every
// tile drawn by Qt, as after a font change.
void BM_GridPainterFirstPaint(benchmark::State& state) {
    Window& w = TheWindow();
    const TerminalDocument& doc = w.app->Terminal().doc;
    const QFont font = qt::FontFromLogFont(BuiltInLogFont());
    QImage frame(80 * 8, 50 * 17, QImage::Format_RGB32);
    for (auto _ : state) {
        qt::GridGlyphs glyphs(font);
        frame.fill(Qt::white);
        qt::GridPainter rows(glyphs, frame, frame.rect(), 8, 17);
        for (int i = 0; i < kScreenRows; ++i) rows.DrawRow(i, {doc.ScreenRow(i), 0, i * 17});
    }
}
BENCHMARK(BM_GridPainterFirstPaint)->Unit(benchmark::kMillisecond);

// The view's whole paint as a repaint runs it: the core's relayout and rows,
// the title check, the drawing, the caret, the backing store.
void BM_ViewRepaintFiftyJapaneseRows(benchmark::State& state) {
    Window& w = TheWindow();
    for (auto _ : state) w.app->View().RepaintNow();
    state.counters["rows_visible"] = w.app->Terminal().doc.visibleRows;
}
BENCHMARK(BM_ViewRepaintFiftyJapaneseRows)->Unit(benchmark::kMicrosecond);

// What the core's per-byte repaint request costs the window: a flag set
// once per pending paint ...
void BM_RepaintRequestCoalesced(benchmark::State& state) {
    Window& w = TheWindow();
    w.app->View().InvalidateView(false);
    for (auto _ : state) w.app->View().InvalidateView(false);
    QApplication::processEvents();
}
BENCHMARK(BM_RepaintRequestCoalesced);

// ... against asking Qt each time.
void BM_RepaintRequestUpdatePerByte(benchmark::State& state) {
    Window& w = TheWindow();
    QWidget* canvas = w.app->View().Canvas();
    for (auto _ : state) canvas->update();
    QApplication::processEvents();
}
BENCHMARK(BM_RepaintRequestUpdatePerByte);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
