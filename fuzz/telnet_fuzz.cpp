// The Telnet negotiation: whatever commands the peer sends, cut anywhere, the
// terminal's answers are well formed, it takes up only echo and
// suppress-go-ahead, and no answer is ever sent twice in a row for one
// option, so no negotiation can loop.
// Transfer packets are left out (every ENQ becomes ACK), so that everything
// the terminal sends is a Telnet answer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/BurstInput.h"
#include "support/FuzzCheck.h"
#include "support/FuzzWorld.h"
#include "text/ControlBytes.h"

using namespace vosta;
using namespace vosta::fuzz;

namespace {

// Reads the answers sent since offset; aborts on anything else.
void CheckAnswers(const std::string& sent, size_t& offset, uint8_t (&lastVerb)[256]) {
    const std::string terminalType(reinterpret_cast<const char*>(kTerminalTypeAnswer), sizeof kTerminalTypeAnswer);
    while (offset < sent.size()) {
        if (sent.compare(offset, terminalType.size(), terminalType) == 0) {
            offset += terminalType.size();  // asked for again, answered again
            continue;
        }
        FUZZ_CHECK(sent.size() - offset >= 3, "an answer is three bytes");
        const uint8_t iac = static_cast<uint8_t>(sent[offset]);
        const uint8_t verb = static_cast<uint8_t>(sent[offset + 1]);
        const uint8_t option = static_cast<uint8_t>(sent[offset + 2]);
        FUZZ_CHECK(iac == kTelnetIac, "an answer begins with IAC");
        FUZZ_CHECK(verb == kTelnetDo || verb == kTelnetDont || verb == kTelnetWont,
                   "the terminal answers DO, DONT or WONT");
        FUZZ_CHECK(verb != kTelnetWont || option != kTelnetOptionTerminalType,
                   "the terminal never refuses TERMINAL-TYPE");
        FUZZ_CHECK(verb != kTelnetDo || option == kTelnetOptionEcho || option == kTelnetOptionSuppressGoAhead,
                   "only echo and suppress-go-ahead are taken up");
        FUZZ_CHECK(lastVerb[option] != verb, "no answer twice in a row for one option");
        lastVerb[option] = verb;
        offset += 3;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    BurstInput input = ParseBurstInput(data, size, 3 * 4096);
    input.options &= ~(kShortSends | kReenterFromBox | kLogOn);  // every answer whole, no box
    std::string stream(input.stream);
    for (char& c : stream) {
        if (c == '\x05') c = '\x06';
    }

    FuzzTerminal terminal(world, input);
    uint8_t lastVerb[256] = {};
    size_t checked = 0;
    for (std::string_view burst : input.bursts) {
        const size_t at = static_cast<size_t>(burst.data() - input.stream.data());
        terminal.Feed(std::string_view(stream).substr(at, burst.size()));
        terminal.CheckInvariants();
        CheckAnswers(terminal.t.line.sent, checked, lastVerb);
    }
    FUZZ_CHECK(terminal.t.boxes.shown.empty(), "no box: every answer was sent whole");
    return 0;
}
