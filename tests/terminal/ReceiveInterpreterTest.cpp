#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

const std::string kAnswer = "\xff\xfa\x18\x00VT100\xff\xf0"s;

TEST(ReceiveInterpreterTest, EightyBytesThenCrLfWrapAndAddAnEmptyLine) {
    TestTerminal t;
    const std::string line(80, 'x');
    t.Receive(line + "\r\n");
    EXPECT_EQ(t.HistoryRow(0), line);
    EXPECT_EQ(t.HistoryRow(1), Padded(""));
    EXPECT_EQ(t.doc.historyLine, 2);
    EXPECT_EQ(t.doc.cursorRow, 2);
    EXPECT_EQ(t.doc.cursorCol, 0);
}

// What a stream leaves on the first two rows, the cursor and the wire.
struct StreamCase {
    const char* name;
    std::string bytes;
    std::string row0;  // padded to 80 when shorter
    std::string row1;
    int cursorRow, cursorCol;
    std::string sent;
};

std::string Col(int column, const std::string& text) { return std::string(column, ' ') + text; }

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, LeavesTheExpectedGrid) {
    const StreamCase& c = GetParam();
    TestTerminal t;
    t.Receive(c.bytes);
    EXPECT_EQ(t.Row(0), Padded(c.row0));
    EXPECT_EQ(t.Row(1), Padded(c.row1));
    EXPECT_EQ(t.doc.cursorRow, c.cursorRow);
    EXPECT_EQ(t.doc.cursorCol, c.cursorCol);
    EXPECT_EQ(t.link.sent, c.sent);
}

const std::string k79 = std::string(79, 'a');
const std::string k78 = std::string(78, 'a');

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamTest,
    ::testing::Values(
        StreamCase{"LeadByteAtColumn79MovesWhole", k79 + "\x83\x41z", k79 + '\0', "\x83\x41z", 1, 3, ""},
        // "ロ" is 0x83 0x8D: its trail byte lies in the lead ranges too.
        StreamCase{"PairFromColumn78StaysOnItsLine", k78 + "\x83\x8dz", k78 + "\x83\x8d", "z", 1, 1, ""},
        StreamCase{"PairFrom78AfterCursorMoveIsFresh", k78 + "\x83\x1b[D\x1b[C\x8dz", k78 + "\x83" + '\0', "\x8dz", 1,
                   2, ""},
        // An abandoned sequence (ESC and a byte other than "[") moves nothing
        // and leaves the pair in progress: its trail byte still completes it.
        StreamCase{"AbandonedEscapeKeepsThePairFrom78", "\x1b[78C\x83\x1b\x37\x8d", Col(78, "\x83\x8d"), "", 1, 0, ""},
        // E9 EB is the pair; E1 leads the next one and moves whole to the next line.
        StreamCase{"AbandonedEscapeKeepsThePairFrom77", "\x1b[77C\xe9\x1b\xb1\xeb\xe1", Col(77, "\xe9\xeb"s + '\0'), "",
                   1, 0, ""},
        StreamCase{"OverlongEscapeKeepsThePair", "\x1b[78C\x83\x1b[123456789012345H\x8d", Col(78, "\x83\x8d"), "", 1, 0,
                   ""},
        StreamCase{"EscapeThatRunsEndsThePair", "\x1b[78C\x83\x1b[m\x8d", Col(78, "\x83"s + '\0'), "", 1, 0, ""},
        StreamCase{"PairFrom78AfterLineFeedIsFresh", k78 + "\x83\n\x83", k78 + "\x83", Col(79, ""s + '\0'), 2, 0, ""},
        StreamCase{"HeldByteWaitsForColumnZero", k79 + "\x83\r\nq", k79 + '\0', "", 2, 2, ""},
        StreamCase{"HeldByteTakesTheNextByteAtColumnZero", k79 + "\x88\r\x41", k79 + '\0', "\x88\x41", 1, 2, ""},
        StreamCase{"TerminalTypeRequestAnsweredOnce", "\xff\xfa\x18\x01\xff\xf0ok"s, "ok", "", 0, 2, kAnswer},
        StreamCase{"IacDoOptionSkipped", "\xff\xfd\x18ok", "ok", "", 0, 2, ""},
        StreamCase{"IacWillEchoIsConsumedAndAccepted", "\xff\xfb\x01", "", "", 0, 0, "\xff\xfd\x01"},
        StreamCase{"IacIacYieldsNoData", "\xff\xffz", "z", "", 0, 1, ""},
        StreamCase{"OtherSubnegotiationIsData", "\xff\xfa\x1f\x01\xff\xf0", "\x1f\x01\xf0", "", 0, 3, ""},
        StreamCase{"SeOutsideSubnegotiationIsData", "\xf0\x18\xfa\xfd", "\xf0\x18\xfa\xfd", "", 0, 4, ""},
        StreamCase{"ControlByteEndsTelnetCommand", "\xff\rA", "A", "", 0, 1, ""},
        StreamCase{"TabAndNulAreStored", "\t"s + '\0' + "x", "\t"s + '\0' + "x", "", 0, 3, ""},
        StreamCase{"BackspaceMovesWithoutErasing", "ab\b\bc\b\b", "cb", "", 0, 0, ""},
        StreamCase{"BellIsNotStored", "a\ab", "ab", "", 0, 2, ""},
        StreamCase{"EscapeSwallowsOneByte", "\x1b\x37x", "x", "", 0, 1, ""},
        StreamCase{"CrInsideEscapeActsAtOnce", "abc\x1b[1\r0H!", "abc", "", 9, 1, ""},
        StreamCase{"IacInsideEscapeKeepsItsMeaning", "\x1b[2\xff\xfd\x01;5H!", "", Col(4, "!"), 1, 5, "\xff\xfc\x01"}),
    [](const auto& info) { return test::CaseName(info.index, info.param.name); });

TEST(ReceiveInterpreterTest, BellSoundsOnce) {
    TestTerminal t;
    t.Receive("\a");
    EXPECT_EQ(t.window.beeps, 1);
}

TEST(ReceiveInterpreterTest, HistoryKeepsTheLast199CompletedLinesAndTheCurrentOne) {
    TestTerminal t;
    std::string stream;
    for (int i = 1; i <= 250; ++i) stream += "line " + std::to_string(i) + "\r\n";
    stream += "now";
    t.Receive(stream);  // more than one burst's worth: delivered in bursts of 4096
    while (!t.link.pending.empty()) t.core.receiver.ProcessReceive();
    EXPECT_EQ(t.doc.historyLine, 199);
    EXPECT_EQ(t.HistoryRow(0), Padded("line 52"));
    EXPECT_EQ(t.HistoryRow(198), Padded("line 250"));
    EXPECT_EQ(t.HistoryRow(199), Padded("now"));
    // The vertical range stopped growing at 200 - rows, and the window shows it.
    EXPECT_EQ(t.core.scroll.MaxPosition(ScrollBar::Vertical), 200 - 25);
    EXPECT_EQ(t.core.scroll.TopHistoryLine(), 200 - 25);
    EXPECT_EQ(t.window.vertical.max, 200 - 25);
    EXPECT_EQ(t.window.vertical.pos, 200 - 25);
    EXPECT_EQ(t.doc.cursorRow, 24);
    EXPECT_EQ(t.RowText(23), "line 250");
    EXPECT_EQ(t.RowText(24), "now");
}

TEST(ReceiveInterpreterTest, LineFeedBelowTheVisibleRowsStopsAtTheLastStoreRow) {
    TestTerminal t;
    t.doc.visibleRows = 0;  // a window lower than one cell
    t.Receive(std::string(60, '\n'));
    EXPECT_EQ(t.doc.cursorRow, 49);
    EXPECT_EQ(t.doc.historyLine, 60);
}

TEST(ReceiveInterpreterTest, LogReceivesEachCompletedRowWithTheNulOfAMovedCharacter) {
    TempDirectory dir;
    TestTerminal t;
    ASSERT_TRUE(t.app.log.Open(dir.PathOf("session.log")));
    t.Receive(k79 + "\x83\x41");
    t.app.log.Close();
    EXPECT_EQ(dir.Read("session.log"), k79 + '\0' + "\r\n");
}

TEST(ReceiveInterpreterTest, ShortTerminalTypeAnswerShowsBoxAndGoesOn) {
    TestTerminal t;
    t.link.sendLimit = 4;
    t.Receive("\xff\xfa\x18\x01\xff\xf0ok"s);
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "VostaTCP)Failed to transmit Terminal type(Telnet Option).");
    EXPECT_EQ(t.boxes.shown[0].caption, "VostaTCP");
    EXPECT_EQ(t.boxes.shown[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(t.RowText(0), "ok");
}

TEST(ReceiveInterpreterTest, FullBurstGetsItsTerminatingZero) {
    TestTerminal t;
    t.Receive(std::string(4096, 'q'));
    EXPECT_EQ(t.core.receiver.receiveLength, 4096);
    EXPECT_EQ(t.core.receiver.receiveBuffer[4096], 0);
    EXPECT_EQ(t.doc.historyLine, 51);  // 4096 = 51 full rows and 16 bytes
    EXPECT_EQ(t.doc.cursorCol, 16);
}

TEST(ReceiveInterpreterTest, NothingIsReadWhileDisconnected) {
    TestTerminal t;
    t.doc.connected = false;
    t.Receive("abc");
    EXPECT_EQ(t.link.pending, "abc");
    EXPECT_EQ(t.RowText(0), "");
}

TEST(ReceiveInterpreterTest, PassStartsOnTheLiveScreenAndEndsWithRepaint) {
    TestTerminal t;
    t.core.scroll.SetHistoryShown(true);
    t.core.scroll.Set(ScrollBar::Horizontal, 20, 7);
    const long long before = t.window.repaints;
    t.Receive("\r");
    EXPECT_FALSE(t.core.scroll.HistoryShown());
    EXPECT_EQ(t.core.scroll.ColumnOffset(), 0);
    EXPECT_EQ(t.window.horizontal.max, 20);
    EXPECT_EQ(t.window.horizontal.pos, 0);
    EXPECT_GT(t.window.repaints, before);
}

// A message box of a running pass lets a further read notification in: it is
// served after the pass, from a fresh read, and nothing of either burst is lost.
TEST(ReceiveInterpreterTest, NotificationDuringABoxIsServedAfterThePass) {
    TestTerminal t;
    t.boxes.whileShown = [&](const std::string&) {
        t.link.pending = "second";
        t.core.receiver.ProcessReceive();  // must neither start a second pass nor wait
    };
    t.link.sendLimit = 0;  // the terminal-type answer fails and opens the box
    t.Receive("first\xff\xfa\x18\x01\xff\xf0-rest"s);
    EXPECT_EQ(t.Row(0), Padded("first-restsecond"));
    EXPECT_FALSE(t.core.receiver.receiveBusy);
}

}  // namespace
}  // namespace vosta::test
