// Pasted text typed into a controller over a real loopback socket: each line
// end is the Enter key (so a file command is intercepted as when typed), a
// line at most kPasteBytesPerStep bytes a step, the Enter after the line's
// echo, the next line after the answer, a transfer holding the paste, and
// the paste dropped when the connection ends.

#include "connection/PasteQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedPeerView.h"
#include "support/TransferPackets.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

constexpr int kQuietMs = 100;  // how long "nothing more arrives" is watched for

struct Pasting : ScriptedPeerView {
    explicit Pasting(ScriptedPeer::Answer answer = ScriptedPeer::ControllerEcho()) {
        peer.SetAnswer(std::move(answer));
        connected = Connect();
        peer.Send(">");
        prompted = RunUntil([&] { return RowText(0) == ">"; });
    }
    // One step of the paste, then the event loop for a step's time, as the
    // window's timer runs it.
    bool Tick(int waitMs = kPasteStepMilliseconds) {
        const bool more = paste.Step();
        loop.RunOnce(waitMs);
        return more;
    }
    // Steps until the paste is done; how many it took (limit + 1 when not done).
    int PasteAll(int limit = 2000) {
        for (int steps = 1; steps <= limit; ++steps) {
            if (!Tick()) return steps;
        }
        return limit + 1;
    }
    std::string Sent() const { return SentAfterOffer(); }
    // The peer received exactly `bytes` after the offer, and nothing more for a while.
    ::testing::AssertionResult SentExactly(const std::string& bytes) {
        peer.WaitUntilReceived(3 + bytes.size());
        loop.RunFor(kQuietMs);
        if (Sent() == bytes) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "received " << ::testing::PrintToString(Sent());
    }

    PasteQueue paste{view, transfer};
    bool connected = false;
    bool prompted = false;
};

// A console that echoes what is typed but never answers a line end.
ScriptedPeer::Answer EchoWithoutAnswer() {
    return [echo = ScriptedPeer::ControllerEcho()](uint8_t b) { return b == '\r' ? std::string() : echo(b); };
}

TEST(PasteQueueTest, EachLineEndIsTheEnterKeyAndEachLineFollowsTheAnswerToTheLastOne) {
    const struct Case {
        const char* what;
        std::string text;
        std::string sent;
        std::string lastRow;
    } cases[] = {
        {"one line without a line end: typed, no Enter", "dir", "dir", ">dir"},
        {"CR LF", "dir\r\n", "dir\r\n", ">"},
        {"LF", "dir\nhelp\n", "dir\r\nhelp\r\n", ">"},
        {"a lone CR, an empty line, a last line without its end", "a\rb\r\n\r\nc", "a\r\nb\r\n\r\nc", ">c"},
        {"double-byte text", "\x8a\xbf\x8e\x9a\n", "\x8a\xbf\x8e\x9a\r\n", ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pasting t;
        ASSERT_TRUE(t.prompted);
        t.paste.Add(c.text);
        // The controller's echo and answers pace it: no wait runs out.
        EXPECT_LT(t.PasteAll(), kPasteEchoWaitSteps);
        EXPECT_FALSE(t.paste.Pending());
        EXPECT_TRUE(t.SentExactly(c.sent));
        EXPECT_EQ(t.CursorRowText(), c.lastRow);
    }
}

TEST(PasteQueueTest, APastedFileCommandIsInterceptedLikeATypedOne) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    t.paste.Add("sa /home/op/robot/prog1\ndir\n");
    EXPECT_LT(t.PasteAll(), kPasteEchoWaitSteps);
    // The typed line, CAN and the bare name; the next line after the prompt.
    EXPECT_TRUE(
        t.SentExactly("sa /home/op/robot/prog1\x18"
                      "sa prog1\r\n"
                      "dir\r\n"s));
    EXPECT_EQ(t.HistoryText(0), ">sa /home/op/robot/prog1");
    EXPECT_EQ(t.HistoryText(1), ">dir");
}

TEST(PasteQueueTest, ALongLineGoesOutABoundedNumberOfBytesAStep) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    const std::string line(2 * kPasteBytesPerStep + 10, 'x');
    t.paste.Add(line + "\n");
    for (const size_t expected : {size_t{kPasteBytesPerStep}, size_t{2 * kPasteBytesPerStep}, line.size()}) {
        t.Tick(0);
        EXPECT_TRUE(t.SentExactly(line.substr(0, expected)));
    }
}

TEST(PasteQueueTest, ATerminalWithoutEchoGetsTheEnterOnceTheEchoWaitHasRunOut) {
    Pasting t([](uint8_t) { return std::string(); });
    ASSERT_TRUE(t.connected);
    t.paste.Add("ab\ncd");
    t.Tick(0);  // typed
    for (int step = 1; step < kPasteEchoWaitSteps; ++step) t.Tick(0);
    EXPECT_TRUE(t.SentExactly("ab"));
    t.Tick(0);  // the wait's last step: Enter
    EXPECT_TRUE(t.SentExactly("ab\r\n"));
    // No answer to it either: the next line after the answer's wait.
    for (int step = 1; step < kPasteAnswerWaitSteps; ++step) t.Tick(0);
    EXPECT_TRUE(t.SentExactly("ab\r\n"));
    EXPECT_FALSE(t.Tick(0));
    EXPECT_TRUE(t.SentExactly("ab\r\ncd"));
}

TEST(PasteQueueTest, TheEnterWaitsForTheEchoOfTheLine) {
    Pasting t([](uint8_t) { return std::string(); });
    ASSERT_TRUE(t.prompted);
    t.paste.Add("sa /home/op/robot/prog1\n");
    for (int step = 0; step < 10; ++step) t.Tick();
    EXPECT_TRUE(t.SentExactly("sa /home/op/robot/prog1"));
    // The echo comes late: the Enter follows it, and sees the command on the row.
    t.peer.Send("sa /home/op/robot/prog1");
    int steps = 0;
    while (t.Sent().find('\x18') == std::string::npos && steps < kPasteEchoWaitSteps / 2) {
        t.Tick();
        ++steps;
    }
    EXPECT_LT(steps, kPasteEchoWaitSteps / 2);
    EXPECT_TRUE(
        t.SentExactly("sa /home/op/robot/prog1\x18"
                      "sa prog1\r\n"s));
}

TEST(PasteQueueTest, TheNextLineWaitsForTheAnswerAndFollowsItsPrompt) {
    Pasting t(EchoWithoutAnswer());
    ASSERT_TRUE(t.prompted);
    t.paste.Add("first\nsecond\n");
    for (int step = 0; step < 30; ++step) t.Tick();
    EXPECT_TRUE(t.SentExactly("first\r\n"));
    // The answer: a completed line, an output line, the prompt.
    t.peer.Send("\r\nanswered\r\n>");
    int steps = 0;
    while (t.Tick() && steps < kPasteAnswerWaitSteps / 2) ++steps;
    EXPECT_LT(steps, kPasteAnswerWaitSteps / 2);
    EXPECT_TRUE(t.SentExactly("first\r\nsecond\r\n"));
    EXPECT_EQ(t.HistoryText(1), "answered");
    EXPECT_EQ(t.CursorRowText(), ">second");
}

TEST(PasteQueueTest, ATransferHoldsThePasteUntilItsFileIsClosed) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    t.paste.Add("first\nsecond\n");
    t.peer.Send(Packet('B', "held.as"));  // the controller saves a program to the PC
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.File().IsOpen(); }));
    for (int step = 0; step < kPasteEchoWaitSteps + 10; ++step) EXPECT_TRUE(t.Tick(0));
    EXPECT_TRUE(t.SentExactly(Answer('B', 0)));
    t.peer.Send(Packet('E'));
    ASSERT_TRUE(t.RunUntil([&] { return !t.transfer.File().IsOpen(); }));
    EXPECT_LT(t.PasteAll(), kPasteEchoWaitSteps);
    EXPECT_TRUE(t.SentExactly(Answer('B', 0) + Answer('E', 0) + "first\r\nsecond\r\n"));
}

TEST(PasteQueueTest, TheEndOfTheConnectionDropsWhatIsLeft) {
    Pasting t(EchoWithoutAnswer());
    ASSERT_TRUE(t.prompted);
    t.paste.Add("one\ntwo\nthree\n");
    for (int step = 0; step < 50 && t.Sent() != "one\r\n"; ++step) t.Tick();
    ASSERT_EQ(t.Sent(), "one\r\n");
    t.view.OnDisconnect();
    EXPECT_FALSE(t.Tick());
    EXPECT_FALSE(t.paste.Pending());
    // A new connection gets none of it.
    ASSERT_TRUE(t.Connect());
    for (int step = 0; step < 10; ++step) EXPECT_FALSE(t.Tick());
    t.loop.RunFor(kQuietMs);
    EXPECT_EQ(t.peer.Received().find("two"), std::string::npos);
}

TEST(PasteQueueTest, TheLinesOfAPaste) {
    const struct {
        const char* text;
        int lines;
    } cases[] = {
        {"", 0},           {"dir", 1},     {"dir\r\n", 1}, {"dir\n", 1},        {"a\nb", 2},
        {"a\r\nb\r\n", 2}, {"a\rb\rc", 3}, {"\n\n", 2},    {"\r\n\r\n\r\n", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(PastedLineCount(c.text), c.lines) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace vosta::test
