// Throughput of the receive interpreter on three streams of at least 1 MB:
// console text in 80-column lines with CR LF once the history is full,
// full-screen redraws built from ESC [ H / ESC [ K / ESC [ J, and Shift-JIS text.

#include <benchmark/benchmark.h>

#include <string>

#include "headless/HeadlessTerminal.h"

namespace {

using namespace vosta;

constexpr size_t kStreamBytes = 1 << 20;

std::string ConsoleText() {
    std::string s;
    for (int line = 0; s.size() < kStreamBytes; ++line) {
        std::string row = "AXIS " + std::to_string(line) + " POS 123.456 SPEED 100% ";
        row.resize(78, '.');
        s += row + "\r\n";
    }
    return s;
}

std::string Redraws() {
    std::string s;
    while (s.size() < kStreamBytes) {
        s += "\x1b[H\x1b[J";
        for (int row = 1; row <= 24; ++row) {
            s += "\x1b[" + std::to_string(row) + ";1H\x1b[K" + "program step " + std::to_string(row) + " JOINT 10 20 30";
        }
        s += "\x1b[25;1H>";
    }
    return s;
}

std::string ShiftJisText() {
    // One ASCII byte, then "ロボット" ten times: 81 bytes a line. The pairs
    // take columns 1 to 78, and the lead byte of the fortieth arrives at
    // column 79, which it fills with a NUL before the pair moves whole to
    // columns 0 and 1 of the next line; CR LF follows.
    const std::string word = "\x83\x8d\x83\x7b\x83\x62\x83\x67";
    std::string row = "x";
    for (int i = 0; i < 10; ++i) row += word;
    std::string s;
    while (s.size() < kStreamBytes) s += row + "\r\n";
    return s;
}

void Interpret(benchmark::State& state, const std::string& stream) {
    HeadlessTerminal headless;
    TerminalCore& terminal = headless.core;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    const int length = static_cast<int>(stream.size());
    {
        int warm = 0;  // fill the history first: every later line shifts it
        terminal.receiver.InterpretBytes(bytes, warm, length);
    }
    for (auto _ : state) {
        int position = 0;
        terminal.receiver.InterpretBytes(bytes, position, length);
        benchmark::DoNotOptimize(terminal.doc.m_Screen);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

void BM_ConsoleText(benchmark::State& state) { Interpret(state, ConsoleText()); }
void BM_FullScreenRedraws(benchmark::State& state) { Interpret(state, Redraws()); }
void BM_ShiftJisText(benchmark::State& state) { Interpret(state, ShiftJisText()); }

BENCHMARK(BM_ConsoleText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRedraws)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftJisText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
