// Telnet option requests of a standard server, as the receive side meets them:
// the option bytes are consumed (never stored, never read as a control byte or
// a transfer packet), each request gets its one answer, and no answer is given
// twice. Every stream is also cut at every offset and fed byte by byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

const std::string kTerminalType = "\xff\xfa\x18\x00VT100\xff\xf0"s;

// IAC and a verb with its option.
std::string Iac(uint8_t verb, uint8_t option) { return "\xff"s + static_cast<char>(verb) + static_cast<char>(option); }
std::string Will(uint8_t option) { return Iac(0xFB, option); }
std::string Wont(uint8_t option) { return Iac(0xFC, option); }
std::string Do(uint8_t option) { return Iac(0xFD, option); }
std::string Dont(uint8_t option) { return Iac(0xFE, option); }

// A terminal that serves transfer packets into a fresh folder, so that an
// option byte taken for ENQ would show as a protocol fault or a file.
struct NegotiationRig {
    NegotiationRig() { t.transfer.SetTransferDirectory(directory); }
    TempDirectory dir;
    std::string directory = dir.WithSlash();
    TestTerminal t;
    TransferProtocol& protocol = t.app.transfer;
};

struct NegotiationCase {
    const char* name;
    std::string bytes;
    std::string sent;  // the terminal's answers, in order
    std::string row0, row1;
    int cursorRow, cursorCol;
};

const std::vector<NegotiationCase>& Cases() {
    static const std::vector<NegotiationCase> cases = {
        // A standard server's opening: AUTHENTICATION, ENCRYPT offered;
        // TERMINAL-TYPE, TSPEED, XDISPLOC, NEW-ENVIRON, OLD-ENVIRON asked for.
        {"ServerOpening", Will(37) + Will(38) + Do(24) + Do(32) + Do(35) + Do(39) + Do(36),
         Dont(37) + Dont(38) + Wont(32) + Wont(35) + Wont(39) + Wont(36), "", "", 0, 0},
        // Its terminal-type request between two requests: answered in place.
        {"TerminalTypeRequestAmongOptions", Do(24) + "\xff\xfa\x18\x01\xff\xf0"s + Do(32), kTerminalType + Wont(32), "",
         "", 0, 0},
        // What follows once it has the type; echo and suppress-go-ahead are taken
        // up, STATUS (5) and the rest refused, and the login prompt is text.
        {"ServerAfterTheType",
         Will(3) + Do(1) + Do(34) + Do(31) + Will(5) + Do(33) + Will(1) + Do(6) + Do(0) + "vm login: ",
         Do(3) + Wont(1) + Wont(34) + Wont(31) + Dont(5) + Wont(33) + Do(1) + Wont(6) + Wont(0), "vm login:", "", 0,
         10},
        // STATUS offered right before bytes that look like a packet: they are text.
        {"StatusOptionIsNoPacket",
         Will(5) + "\x02"
                   "Bx.as\x17",
         Dont(5),
         "\x02"
         "Bx.as\x17",
         "", 0, 7},
        // The same request again gets no second answer; a WONT after the
        // terminal's DO is confirmed once; a new WILL after that is new.
        {"NoAnswerTwiceInARow", Will(1) + Will(1) + Do(32) + Do(32) + Wont(1) + Wont(1) + Will(1) + "ok",
         Do(1) + Wont(32) + Dont(1) + Do(1), "ok", "", 0, 2},
        // WONT for an option the terminal never asked for, and every DONT,
        // need no answer; DO TERMINAL-TYPE was answered by the offer at connect.
        {"RefusalsNeedNoAnswer", Wont(5) + Dont(24) + Dont(1) + Do(24) + Will(31) + Wont(31) + "ok", Dont(31), "ok", "",
         0, 2},
        // The option byte is taken whatever its value: IAC, ENQ, CR, ESC, LF.
        {"OptionByteOfAnyValue", Will(0xFF) + Do(0xFF) + Do(0x05) + Will(0x0D) + Dont(0x1B) + Wont(0x0A) + "x",
         Dont(0xFF) + Wont(0xFF) + Wont(0x05) + Dont(0x0D), "x", "", 0, 1},
        // NOP, DM, BRK, IP, AO, AYT, EC, EL, GA: consumed.
        {"CommandsWithoutOption",
         "a\xff\xf1"
         "b\xff\xf2\xff\xf3\xff\xf4\xff\xf5\xff\xf6\xff\xf7\xff\xf8\xff\xf9"
         "c"s,
         "", "abc", "", 0, 3},
        // Unchanged: SE outside a subnegotiation is data, IAC IAC yields
        // nothing, a subnegotiation of another option is data up to its SE.
        {"OtherCommandsAsBefore", "\xff\xf0\xff\xff\xff\xfa\x1f\x00P\x00\x18\xff\xf0"s, "",
         "\xf0\x1f\x00P\x00\x18\xf0"s, "", 0, 7},
        // Inside an escape sequence a request keeps its meaning and is not collected.
        {"RequestInsideAnEscapeSequence", "\x1b[2" + Will(3) + ";5H!", Do(3), "", "    !", 1, 5},
        // A pair in progress stays a pair around a request.
        {"PairAroundARequest",
         "\x83" + Do(32) +
             "\x8d"
             "a",
         Wont(32),
         "\x83\x8d"
         "a",
         "", 0, 3},
    };
    return cases;
}

void ExpectOutcome(NegotiationRig& rig, const NegotiationCase& c, const std::string& how) {
    EXPECT_EQ(Escaped(rig.t.link.sent), Escaped(c.sent)) << c.name << how;
    EXPECT_EQ(rig.t.Row(0), Padded(c.row0)) << c.name << how;
    EXPECT_EQ(rig.t.Row(1), Padded(c.row1)) << c.name << how;
    EXPECT_EQ(rig.t.doc.cursorRow, c.cursorRow) << c.name << how;
    EXPECT_EQ(rig.t.doc.cursorCol, c.cursorCol) << c.name << how;
    EXPECT_EQ(rig.t.core.receiver.telnetState, TelnetCommandState::Ground) << c.name << how;
    EXPECT_TRUE(rig.t.boxes.shown.empty()) << c.name << how;
    EXPECT_EQ(rig.protocol.ReaderState(), 0) << c.name << how;
    EXPECT_TRUE(rig.dir.Names().empty()) << c.name << how;
}

TEST(TelnetNegotiationTest, EachRequestIsConsumedAndAnsweredOnce) {
    for (const NegotiationCase& c : Cases()) {
        NegotiationRig rig;
        rig.t.Receive(c.bytes);
        ExpectOutcome(rig, c, "");
    }
}

TEST(TelnetNegotiationTest, BurstEndsAnywhereInARequest) {
    for (const NegotiationCase& c : Cases()) {
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            NegotiationRig rig;
            rig.t.ReceiveSplit(c.bytes, {cut});
            ExpectOutcome(rig, c, " cut at " + std::to_string(cut));
            if (HasFailure()) return;
        }
        NegotiationRig rig;
        std::vector<size_t> cuts;
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) cuts.push_back(cut);
        rig.t.ReceiveSplit(c.bytes, cuts);
        ExpectOutcome(rig, c, " byte by byte");
    }
}

TEST(TelnetNegotiationTest, FailedAnswerShowsTheTelnetBoxAndGoesOn) {
    NegotiationRig rig;
    rig.t.link.sendLimit = 2;
    rig.t.Receive(Do(32) + "ok");
    ASSERT_EQ(rig.t.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.t.boxes.shown[0].text, "VostaTCP)Failed to transmit Terminal type(Telnet Option).");
    EXPECT_EQ(rig.t.RowText(0), "ok");
}

// Every answer of one burst failing: each answer is still tried, and the
// burst shows one box; the next burst's failure shows its own.
TEST(TelnetNegotiationTest, FailedAnswersOfOneBurstShowOneBox) {
    NegotiationRig rig;
    rig.t.link.sendLimit = 2;  // every answer cut short after IAC WONT
    std::string burst;
    for (int option = 30; option < 130; ++option) burst += Do(static_cast<uint8_t>(option));
    rig.t.Receive(burst + "ok");
    EXPECT_EQ(rig.t.link.sent.size(), 200u);
    ASSERT_EQ(rig.t.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.t.boxes.shown[0].text, "VostaTCP)Failed to transmit Terminal type(Telnet Option).");
    EXPECT_EQ(rig.t.RowText(0), "ok");
    rig.t.Receive(Do(200));
    EXPECT_EQ(rig.t.boxes.shown.size(), 2u);
}

}  // namespace
}  // namespace vosta::test
