/*
 * Checks text the program itself writes to the terminal through PutLocal, next to text arriving
 * through Receive. Both write to the same grid, cursor and history and share one escape
 * collection, but each holds back a lead byte of its own. Local text gets no Telnet handling.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

// The received line has no line end yet, so the first CR LF moves it into the history. The break
// between the two reports comes from the message texts themselves.
TEST(LocalTextOutputTest, ClosingReportCompletesTheCurrentLineFirst) {
    TestTerminal t;
    t.Receive(">sav");
    t.PutLocal("\r\n");
    t.PutLocal(t.messages.GetMessageText(-100));
    t.PutLocal(t.messages.GetMessageText(-1198));
    t.PutLocal("\r\n");
    EXPECT_EQ(t.HistoryRow(0), Padded(">sav"));
    EXPECT_EQ(t.RowText(1), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(2), "VostaTCP)Connection closed.");
    EXPECT_EQ(t.doc.cursorRow, 3);
    EXPECT_EQ(t.doc.cursorCol, 0);
    EXPECT_EQ(t.doc.historyLine, 3);
}

TEST(LocalTextOutputTest, TelnetAndControlBytesAreData) {
    TestTerminal t;
    t.PutLocal("\xff\xfd\x18\x05\x07\x08!");
    EXPECT_EQ(t.RowText(0), "\xff\xfd\x18\x05\x07\x08!");
    EXPECT_EQ(t.window.beeps, 0);
    EXPECT_EQ(t.link.sent, "");
}

TEST(LocalTextOutputTest, WrapsAndMovesALeadByteAtColumn79WithItsOwnHeldByte) {
    TestTerminal t;
    // The literal is split because a hex escape takes every hex digit that follows: "\x41b" would
    // be one character.
    t.PutLocal((std::string(79, 'a') + "\x83\x41"
                                       "b")
                   .c_str());
    EXPECT_EQ(t.Row(0), std::string(79, 'a') + '\0');
    EXPECT_EQ(t.RowText(1),
              "\x83\x41"
              "b");
    EXPECT_EQ(t.core.receiver.heldLeadByte.heldLeadByte, 0);
}

TEST(LocalTextOutputTest, PairFromColumn78StaysOnItsLine) {
    TestTerminal t;
    t.PutLocal((std::string(78, 'a') + "\x83\x8d").c_str());
    EXPECT_EQ(t.Row(0), std::string(78, 'a') + "\x83\x8d");
    EXPECT_EQ(t.doc.cursorRow, 1);
}

// Only a sequence that runs ends the pair in progress; one abandoned (ESC and
// a byte other than "[", or too long) moves nothing and leaves it.
TEST(LocalTextOutputTest, AbandonedEscapeLeavesThePairInProgress) {
    struct Case {
        const char* what;
        std::string text;
        std::string row0, row1;
    };
    // In the B1 case E9 lands at column 77 and EB completes it at 78. E1 is then a new lead byte
    // at column 79, so a NUL fills that cell and E1 40 goes to the next row.
    const Case cases[] = {
        {"ESC 7", "\x1b[78C\x83\x1b\x37\x8d", std::string(78, ' ') + "\x83\x8d", ""},
        {"ESC B1", "\x1b[77C\xe9\x1b\xb1\xeb\xe1\x40", std::string(77, ' ') + "\xe9\xeb"s + '\0', "\xe1\x40"},
        {"too long", "\x1b[78C\x83\x1b[123456789012345H\x8d", std::string(78, ' ') + "\x83\x8d", ""},
        {"a sequence that runs", "\x1b[78C\x83\x1b[m\x8d\x40", std::string(78, ' ') + "\x83"s + '\0', "\x8d\x40"},
    };
    for (const Case& c : cases) {
        TestTerminal t;
        t.PutLocal(c.text);
        EXPECT_EQ(t.Row(0), Padded(c.row0)) << c.what;
        EXPECT_EQ(t.RowText(1), c.row1) << c.what;
    }
}

TEST(LocalTextOutputTest, HeldBytesOfTheTwoOutputsAreSeparate) {
    TestTerminal t;
    t.Receive(std::string(79, 'r') + "\x83");  // the receive side holds 0x83
    t.PutLocal("\r\x41");                      // local text does not take it
    EXPECT_EQ(t.RowText(1), "A");
    // The CR is needed because the A left the cursor at column 1.
    t.Receive("\r\x42");  // the receive side stores its held byte at column 0
    EXPECT_EQ(t.RowText(1), "\x83\x42");
}

TEST(LocalTextOutputTest, EscapeCollectionIsShared) {
    TestTerminal t;
    t.Receive("\x1b[2");  // begun by the receive side
    // The second ESC does not restart the collection: both parts read as [2;3H, which gives row 1
    // and column 2.
    t.PutLocal(
        "\x1b"
        ";3H");
    EXPECT_EQ(t.doc.cursorRow, 1);
    EXPECT_EQ(t.doc.cursorCol, 2);
}

}  // namespace
}  // namespace vosta::test
