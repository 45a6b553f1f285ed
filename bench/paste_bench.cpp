// A paste into the simulated controller (tools/controller-sim) over loopback
// TCP, as the window's paste types it: each line after the answer to the
// one before, the steps at the end of the receive passes and on the poll
// loop's timer. Reports lines per second.

#include <benchmark/benchmark.h>

#include <string>

#include "connection/PasteQueue.h"
#include "support/LoopbackTerminal.h"
#include "support/SimProcess.h"

namespace vosta {
namespace {

constexpr int kLines = 2000;

// The prompt alone at the cursor: the controller waits for a line.
bool Prompted(const test::LoopbackTerminal& t) { return t.CursorRowText() == ">"; }

void BM_PasteTwoThousandLines(benchmark::State& state) {
    test::SimProcess sim(test::SimBinary());
    test::LoopbackTerminal t;
    PasteQueue paste(t.view, t.transfer, t.app.platform.timers);
    t.view.ConnectToHost("127.0.0.1", sim.Port());
    if (!t.app.doc.connected || !t.RunUntil([&] { return Prompted(t); }, 10000))
        return state.SkipWithError("not connected");
    // Lines a program listing might hold, each answered by the console:
    // "help" with two lines, an unknown word with its error line.
    std::string text;
    for (int k = 0; k < kLines; ++k) text += k % 2 == 0 ? "help\n" : "' step " + std::to_string(k) + "\n";
    for (auto _ : state) {
        paste.Add(text);
        if (!t.RunUntil([&] { return !paste.Pending() && Prompted(t); }, 120000))
            return state.SkipWithError("the paste did not end");
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace
}  // namespace vosta

BENCHMARK(vosta::BM_PasteTwoThousandLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
