// Split invariance: the controller's bytes received in one burst, and the same
// bytes cut into bursts at the input's offsets, leave the same screen,
// history, cursor and sent bytes, and the interpreters in the same state.
// Transfer packets are left out (every ENQ becomes ACK): a packet cut by a
// burst's end is run in pieces by design.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/BurstInput.h"
#include "support/FuzzCheck.h"
#include "support/FuzzWorld.h"

using namespace vosta;
using namespace vosta::fuzz;

namespace {

struct Outcome {
    std::string screen, history, sent;
    int row, col, historyLine, telnetState;
    bool escapeMode;
    int escapeLength, held, trailColumn;
    std::string escapeBuffer;
    bool operator==(const Outcome&) const = default;
};

// The rows of a store one after the other, rowAt(r) giving row r.
template <typename RowAt>
std::string RowsText(int rows, RowAt rowAt) {
    std::string text;
    for (int r = 0; r < rows; ++r) text.append(reinterpret_cast<const char*>(rowAt(r)), kColumns);
    return text;
}

Outcome Take(const FuzzTerminal& terminal) {
    const HeadlessTerminal& t = terminal.t;
    const TerminalDocument& doc = t.doc;
    const ReceiveInterpreter& r = t.core.receiver;
    return {RowsText(kScreenRows, [&doc](int row) { return doc.ScreenRow(row); }),
            RowsText(doc.HistoryLines(), [&doc](int line) { return doc.HistoryLine(line); }),
            t.line.sent,
            doc.cursorRow,
            doc.cursorCol,
            doc.historyLine,
            static_cast<int>(r.telnetState),
            r.escapeMode,
            t.core.escape.escapeLength,
            r.heldLeadByte.heldLeadByte,
            r.heldLeadByte.trailColumn,
            std::string(reinterpret_cast<const char*>(t.core.escape.escapeBuffer), sizeof t.core.escape.escapeBuffer)};
}

// The first field that differs, for the report.
const char* FirstDifference(const Outcome& a, const Outcome& b) {
    if (a.screen != b.screen) return "screen";
    if (a.history != b.history) return "history";
    if (a.sent != b.sent) return "sent bytes";
    if (a.row != b.row || a.col != b.col) return "cursor";
    if (a.historyLine != b.historyLine) return "history line";
    if (a.telnetState != b.telnetState) return "Telnet state";
    if (a.escapeMode != b.escapeMode || a.escapeLength != b.escapeLength || a.escapeBuffer != b.escapeBuffer)
        return "escape collection";
    return "pair state";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    BurstInput input = ParseBurstInput(data, size, 4096);  // one read takes at most 4096 bytes
    input.options &= ~(kReenterFromBox | kLogOn);          // both terminals alike, and no shared log
    std::string stream(input.stream);
    for (char& c : stream) {
        if (c == '\x05') c = '\x06';
    }
    // The same cuts on the changed copy.
    std::vector<std::string_view> bursts;
    for (std::string_view burst : input.bursts) {
        bursts.push_back(
            std::string_view(stream).substr(static_cast<size_t>(burst.data() - input.stream.data()), burst.size()));
    }

    FuzzTerminal whole(world, input);
    whole.Feed(stream);
    FuzzTerminal split(world, input);
    for (std::string_view burst : bursts) split.Feed(burst);

    const Outcome a = Take(whole);
    const Outcome b = Take(split);
    if (!(a == b)) std::fprintf(stderr, "differs: %s\n", FirstDifference(a, b));
    FUZZ_CHECK(a == b, "one burst and the same bytes in several bursts leave the same terminal");
    return 0;
}
