// Console lines through the receive interpreter with histories of 200 and
// 100,000 lines: 58-byte lines (56 characters and CR LF) over a screen of 25
// rows, the history full before the timing starts, so that every line feed
// drops the oldest line. The line feed's cost must not grow with the
// history's size; the counter "history_bytes" is the history's store.

#include <benchmark/benchmark.h>

#include <string>

#include "headless/HeadlessTerminal.h"

namespace {

using namespace vosta;

constexpr size_t kStreamBytes = 4 << 20;

std::string FiftyEightByteLines() {
    std::string s;
    for (int line = 0; s.size() < kStreamBytes; ++line) {
        std::string row = "STEP " + std::to_string(line) + " MOVL V=100.0 PL=0 ";
        row.resize(56, '.');
        s += row + "\r\n";
    }
    return s;
}

void BM_Lines(benchmark::State& state) {
    static const std::string stream = FiftyEightByteLines();
    HeadlessTerminal headless;
    TerminalCore& terminal = headless.core;
    terminal.doc.SetHistoryLines(static_cast<int>(state.range(0)));
    terminal.doc.visibleRows = 25;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    const int length = static_cast<int>(stream.size());
    // 4 MiB of 58-byte lines are 72,000 lines: fill the history first.
    for (int pass = 0; terminal.doc.historyLine < terminal.doc.HistoryLines() - 1 && pass < 3; ++pass) {
        int position = 0;
        terminal.receiver.InterpretBytes(bytes, position, length);
    }
    if (terminal.doc.historyLine != terminal.doc.HistoryLines() - 1) {
        state.SkipWithError("the history did not fill");
        return;
    }
    for (auto _ : state) {
        int position = 0;
        terminal.receiver.InterpretBytes(bytes, position, length);
        benchmark::DoNotOptimize(*terminal.doc.HistoryLine(terminal.doc.historyLine - 1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
    state.counters["history_bytes"] = static_cast<double>(terminal.doc.HistoryLines()) * kColumns;
}

BENCHMARK(BM_Lines)->ArgName("history")->Arg(200)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
