// The keyboard over a real loopback socket: what the keys put on the wire, and
// Enter with the command interception against a controller that
// echoes and prompts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "connection/VirtualKeys.h"
#include "support/ScriptedPeerView.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

constexpr int kQuietMs = 100;  // how long "nothing more arrives" is watched for

// A connected view whose peer is a controller console showing its prompt.
struct AtThePrompt : ScriptedPeerView {
    AtThePrompt() {
        peer.SetAnswer(ScriptedPeer::ControllerEcho());
        connected = Connect();
        peer.Send(">");
        prompted = RunUntil([&] { return RowText(0) == ">"; });
    }
    // Types text and waits for its echo to stand in the grid after the prompt.
    bool TypeEchoed(const std::string& text) {
        Type(text);
        return RunUntil([&] { return RowText(doc.cursorRow) == ">" + text; });
    }
    // The peer has received exactly `bytes` after the offer, and no more for a while.
    ::testing::AssertionResult SentExactly(const std::string& bytes) {
        if (!peer.WaitUntilReceived(3 + bytes.size())) {
            return ::testing::AssertionFailure() << "only received: " << ::testing::PrintToString(SentAfterOffer());
        }
        peer.WaitUntilReceived(3 + bytes.size() + 1, kQuietMs);
        const std::string sent = SentAfterOffer();
        if (sent == bytes) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "received " << ::testing::PrintToString(sent);
    }
    bool connected = false;
    bool prompted = false;
};

TEST(KeyboardInputTest, ArrowKeysSendTheControllerCodesOneBytePerRepeat) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    t.view.OnKeyDown(VirtualKey::Left);
    t.view.OnKeyDown(VirtualKey::Up);
    t.view.OnKeyDown(VirtualKey::Right);
    t.view.OnKeyDown(VirtualKey::Down);
    t.view.OnKeyDown(VirtualKey::Down);  // a held key repeats its key-down
    EXPECT_TRUE(t.SentExactly("\x14\x0C\x12\x0E\x0E"s));
}

TEST(KeyboardInputTest, KeysThatYieldNoCharacterSendNothing) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    // Shift's and Ctrl's codes (0x10, 0x11) too, which the front end never passes.
    for (const VirtualKey key : {VirtualKey::Delete, VirtualKey::Insert, VirtualKey::Home, VirtualKey::End,
                                 VirtualKey::PageUp, VirtualKey::PageDown, VirtualKey::F1, VirtualKey::F12,
                                 static_cast<VirtualKey>(0x10), static_cast<VirtualKey>(0x11)})
        t.view.OnKeyDown(key);
    t.view.OnChar('!');  // a marker behind them
    EXPECT_TRUE(t.SentExactly("!"));
}

TEST(KeyboardInputTest, CharactersAndControlCodesGoOutAsTheirBytes) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    // Ctrl+C; Ctrl+T, Ctrl+L, Ctrl+R, Ctrl+N (the arrows' bytes); Backspace,
    // Tab, Escape; a double-byte character as lead and trail byte.
    for (int c : {0x03, 0x14, 0x0C, 0x12, 0x0E, 0x08, 0x09, 0x1B, 0x83, 0x41}) t.view.OnChar(c);
    t.view.OnChar(0x161);  // only the low byte
    EXPECT_TRUE(t.SentExactly("\x03\x14\x0C\x12\x0E\x08\x09\x1B\x83\x41\x61"s));
}

TEST(KeyboardInputTest, ACharacterWithoutACodePage932FormBeepsAndSendsNothing) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    t.view.OnUnrepresentableChar();
    t.view.OnChar('!');  // a marker behind it
    EXPECT_TRUE(t.SentExactly("!"));
    EXPECT_EQ(t.window.beeps, 1);
}

TEST(KeyboardInputTest, CtrlCSends0x03) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    t.view.OnChar(0x03);
    EXPECT_TRUE(t.SentExactly("\x03"s));
}

TEST(KeyboardInputTest, NothingIsSentOrInterceptedWhileNotConnected) {
    ScriptedPeerView t;
    t.transfer.SetTransferDirectory("/keep/");
    t.view.OnKeyDown(VirtualKey::Left);
    t.view.OnChar('a');
    t.view.OnChar(0x0D);             // Enter does not reach the interception
    t.view.OnUnrepresentableChar();  // nor is a character without a byte sounded
    EXPECT_STREQ(t.transfer.TransferDirectory(), "/keep/");
    EXPECT_EQ(t.doc.historyLine, 0);
    EXPECT_EQ(t.window.beeps, 0);

    ASSERT_TRUE(t.Connect());
    t.view.Disconnect();
    ASSERT_TRUE(t.peer.WaitForTerminalClose());
    t.view.OnKeyDown(VirtualKey::Up);
    t.view.OnChar('b');
    t.view.OnChar(0x0D);
    t.view.OnUnrepresentableChar();
    EXPECT_EQ(t.peer.Received(), "\xFF\xFB\x18"s);
    EXPECT_EQ(t.window.beeps, 0);
    EXPECT_STREQ(t.transfer.TransferDirectory(), "/keep/");
}

TEST(KeyboardInputTest, EnterOnALineThatIsNoFileCommandSendsCrLfAndClearsTheTransferDirectory) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    ASSERT_TRUE(t.TypeEchoed("here"));
    t.transfer.SetTransferDirectory("/old/");
    t.view.OnChar(0x0D);
    EXPECT_TRUE(t.SentExactly("here\r\n"));
    EXPECT_STREQ(t.transfer.TransferDirectory(), "");
    ASSERT_TRUE(t.RunUntil([&] { return t.RowText(1) == ">"; }));  // the controller's own CR LF and prompt
    EXPECT_EQ(t.RowText(0), ">here");
}

TEST(KeyboardInputTest, EnterOnASaveCommandSendsTheRewrittenLineAndCompletesTheTypedOne) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    ASSERT_TRUE(t.TypeEchoed("sa /home/op/robot/prog1"));
    t.view.OnChar(0x0D);
    // CAN, the bare name, CR LF; no CR LF of the keyboard's own.
    EXPECT_TRUE(
        t.SentExactly("sa /home/op/robot/prog1\x18"
                      "sa prog1\r\n"s));
    EXPECT_STREQ(t.transfer.TransferDirectory(), "/home/op/robot/");
    // The typed line went into the history as a completed line; the echo of
    // the new line was read away unseen.
    EXPECT_EQ(t.HistoryText(0), ">sa /home/op/robot/prog1");
    EXPECT_EQ(t.doc.historyLine, 1);
    EXPECT_EQ(t.doc.cursorRow, 1);
    EXPECT_EQ(t.doc.cursorCol, 0);
    ASSERT_TRUE(t.RunUntil([&] { return t.RowText(1) == ">"; }));  // the prompt after the echo
    EXPECT_EQ(t.RowText(0), ">sa /home/op/robot/prog1");
}

TEST(KeyboardInputTest, EnterOnARefusedCommandReadsUpToThePromptAndPrintsMinus110) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    ASSERT_TRUE(t.TypeEchoed("fdi"));
    t.transfer.SetTransferDirectory("/old/");
    t.view.OnChar(0x0D);
    // The interception's CR LF, then the keyboard's.
    EXPECT_TRUE(t.SentExactly("fdi\r\n\r\n"));
    EXPECT_STREQ(t.transfer.TransferDirectory(), "");
    // The answer to the first CR LF was read away; the message stands on a new line.
    EXPECT_EQ(t.RowText(0), ">fdi");
    EXPECT_EQ(t.RowText(1), "Please operate with File-manager or Explorer.");
    // The answer to the keyboard's CR LF is shown as usual.
    ASSERT_TRUE(t.RunUntil([&] { return t.RowText(2) == ">"; }));
}

TEST(KeyboardInputTest, EnterTakesTheLiveCursorRowWhileTheHistoryIsShown) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    ASSERT_TRUE(t.TypeEchoed("load p.as"));
    t.terminal.scroll.SetHistoryShown(true);
    t.view.OnChar(0x0D);
    EXPECT_TRUE(
        t.SentExactly("load p.as\x18"
                      "load p.as\r\n"s));
    EXPECT_STREQ(t.transfer.TransferDirectory(), "");
}

TEST(KeyboardInputTest, EnterExaminesOnlyTheFirst78CharactersOfAFullRow) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    // Column 0 the prompt, then "sa p", spaces, and a "Z" in column 79: the
    // 79th character of the line, which is not looked at.
    std::string row = ">sa p";
    row.resize(kColumns - 1, ' ');
    row += 'Z';
    std::memcpy(t.doc.ScreenRow(0), row.data(), kColumns);
    t.doc.cursorCol = 79;
    t.view.OnChar(0x0D);
    EXPECT_TRUE(
        t.SentExactly("\x18"
                      "sa p\r\n"s));
    EXPECT_EQ(t.HistoryText(0), row);
}

TEST(KeyboardInputTest, EnterOnAFullRowWithAnOverlongPathLetsTheTypedLineStand) {
    AtThePrompt t;
    ASSERT_TRUE(t.prompted);
    const std::string row = ">sa " + std::string(kColumns - 4, 'a');  // 80 cells, a name far over 15
    std::memcpy(t.doc.ScreenRow(0), row.data(), kColumns);
    t.view.OnChar(0x0D);
    EXPECT_TRUE(t.SentExactly("\r\n"));  // not intercepted: nothing cut, nothing rewritten
    EXPECT_STREQ(t.transfer.TransferDirectory(), "");
}

}  // namespace
}  // namespace vosta::test
