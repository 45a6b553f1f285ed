// Throughput of the receive interpreter on three streams of at least 1 MB:
// console text in 80-column lines with CR LF once the history is full,
// full-screen redraws built from ESC [ H / ESC [ K / ESC [ J, and Shift-JIS text
// that wraps at column 79.

#include <benchmark/benchmark.h>

#include <string>

#include "headless/HeadlessTerminal.h"
#include "text/CodePage932.h"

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
            s +=
                "\x1b[" + std::to_string(row) + ";1H\x1b[K" + "program step " + std::to_string(row) + " JOINT 10 20 30";
        }
        s += "\x1b[25;1H>";
    }
    return s;
}

// Double-byte text ("ロボット" over and over) that wraps by itself at column 79
// on every row: the first bytes are one character, then each unit of 79 bytes
// is an "x" and 39 characters. Every row then holds a character in columns 0
// and 1, the "x" in column 2 and characters in columns 3 to 78; the lead byte
// of the unit's last character arrives at column 79, where a NUL takes its
// place, and the character moves whole to columns 0 and 1 of the next row.
std::string ShiftJisText() {
    const char* const characters[] = {"\x83\x8d", "\x83\x7b", "\x83\x62", "\x83\x67"};
    int next = 0;
    std::string s = characters[next++ % 4];
    while (s.size() < kStreamBytes) {
        s += 'x';
        for (int i = 0; i < 39; ++i) s += characters[next++ % 4];
    }
    return s;
}

// Whether every row above the cursor row ends at column 79 as the stream
// above intends: a character in columns 0 and 1, the "x" in column 2, and the
// NUL of a moved character in column 79.
bool RowsEndAtColumn79(const TerminalDocument& doc) {
    for (int r = 0; r < doc.cursorRow; ++r) {
        const uint8_t* row = doc.ScreenRow(r);
        if (!IsDBCSLeadByte(row[0]) || row[2] != 'x' || row[kColumns - 1] != 0) return false;
        for (int c = 3; c < kColumns - 1; c += 2) {
            if (!IsDBCSLeadByte(row[c])) return false;
        }
    }
    return doc.cursorRow > 0;
}

// The argument "runs" selects the path: 1 stores plain bytes a run at a time,
// as the terminal does; 0 takes the byte path alone, for comparison.
// shape: what the stream must have left on the screen after its first pass.
void Interpret(benchmark::State& state, const std::string& stream, bool (*shape)(const TerminalDocument&) = nullptr) {
    HeadlessTerminal headless;
    TerminalCore& terminal = headless.core;
    terminal.receiver.StoreRuns(state.range(0) != 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    const int length = static_cast<int>(stream.size());
    {
        int warm = 0;  // fill the history first: every later line shifts it
        terminal.receiver.InterpretBytes(bytes, warm, length);
    }
    if (shape != nullptr && !shape(terminal.doc)) {
        state.SkipWithError("the stream does not leave the rows it is meant to");
        return;
    }
    for (auto _ : state) {
        int position = 0;
        terminal.receiver.InterpretBytes(bytes, position, length);
        benchmark::DoNotOptimize(*terminal.doc.ScreenRow(terminal.doc.cursorRow));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

void BM_ConsoleText(benchmark::State& state) { Interpret(state, ConsoleText()); }
void BM_FullScreenRedraws(benchmark::State& state) { Interpret(state, Redraws()); }
void BM_ShiftJisText(benchmark::State& state) { Interpret(state, ShiftJisText(), RowsEndAtColumn79); }

BENCHMARK(BM_ConsoleText)->ArgName("runs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenRedraws)->ArgName("runs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftJisText)->ArgName("runs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
