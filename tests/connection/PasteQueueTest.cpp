// Pasted text typed into a controller over a real loopback socket, paced by
// the controller's answers: each line end is the Enter key (so a file
// command is intercepted as when typed), the Enter after the line's echo,
// the next line after the Enter's line feed and the prompt, or after the
// quiet on the test's own timers; a long line a part at a time, a transfer
// holding the paste, Stop cancelling a partly typed line, and the paste
// dropped when the connection ends.

#include "connection/PasteQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LoopbackTerminal.h"
#include "support/ManualTime.h"
#include "support/ScriptedPeer.h"
#include "support/TransferPackets.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

constexpr int kLookMs = 100;  // how long "nothing more arrives" is watched for

// A console that echoes what is typed but never answers a line end.
ScriptedPeer::Answer EchoWithoutAnswer() {
    return [echo = ScriptedPeer::ControllerEcho()](uint8_t b) { return b == '\r' ? std::string() : echo(b); };
}
ScriptedPeer::Answer Silent() {
    return [](uint8_t) { return std::string(); };
}

// The paste's timer on the test's time, made before the terminal that runs on it.
struct TestTime {
    ManualClock millis;
    ManualWallClock wall;
    ManualTimers timers{millis};
};

struct Pasting : TestTime, LoopbackTerminal {
    explicit Pasting(ScriptedPeer::Answer answer = ScriptedPeer::ControllerEcho())
        : LoopbackTerminal(LoopbackOptions().WithTime(timers, millis, wall)) {
        peer.SetAnswer(std::move(answer));
        view.ConnectToHost("127.0.0.1", peer.Port());
        connected = doc.connected && peer.WaitUntilReceived(3);
        peer.Send(">");
        prompted = RunUntil([&] { return RowText(0) == ">"; });
    }
    std::string Sent() const { return peer.ReceivedSince(3); }
    // The peer received exactly `bytes` after the offer, and nothing more
    // while the receive passes ran for a while (no timer runs meanwhile).
    ::testing::AssertionResult SentExactly(const std::string& bytes) {
        RunUntil([&] { return peer.ReceivedCount() >= 3 + bytes.size(); });
        loop.RunFor(kLookMs);
        if (Sent() == bytes) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "received " << ::testing::PrintToString(Sent());
    }
    // The receive passes alone, until the paste is done.
    bool DoneByAnswers() {
        return RunUntil([&] { return !paste.Pending(); }, 5000);
    }
    // The paste's due timer, as the event loop makes it when it runs out.
    bool Quiet() {
        if (timers.DueIn(paste) < 0) return false;
        return timers.RunNext();
    }

    ScriptedPeer peer;
    PasteQueue paste{view, transfer, timers};
    bool connected = false;
    bool prompted = false;
};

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
        // The controller's echo and prompt pace it: no timer has to run out.
        EXPECT_TRUE(t.DoneByAnswers());
        EXPECT_TRUE(t.SentExactly(c.sent));
        EXPECT_EQ(t.CursorRowText(), c.lastRow);
        EXPECT_EQ(t.timers.DueIn(t.paste), -1) << "a timer left behind";
    }
}

TEST(PasteQueueTest, APastedFileCommandIsInterceptedLikeATypedOne) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    t.paste.Add("sa /home/op/robot/prog1\ndir\n");
    EXPECT_TRUE(t.DoneByAnswers());
    // The typed line, CAN and the bare name; the next line after the prompt.
    EXPECT_TRUE(
        t.SentExactly("sa /home/op/robot/prog1\x18"
                      "sa prog1\r\n"
                      "dir\r\n"s));
    EXPECT_EQ(t.HistoryText(0), ">sa /home/op/robot/prog1");
    EXPECT_EQ(t.HistoryText(1), ">dir");
}

TEST(PasteQueueTest, TheNextLineFollowsTheLineFeedAndThePromptOrTheQuiet) {
    const struct Case {
        const char* what;
        std::string answer;
        bool answered;  // the next line goes without the quiet
    } cases[] = {
        {"the line feed and the prompt", "\r\n>", true},
        {"output lines, then the prompt", "\r\nanswered\r\nmore\r\n>", true},
        {"the prompt without the line feed", ">", false},
        {"a line feed, then \">\" after column 0", "\r\nx>", false},
        {"the prompt with text after it", "\r\n> busy", false},
        {"the line feed alone", "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pasting t(EchoWithoutAnswer());
        ASSERT_TRUE(t.prompted);
        t.paste.Add("first\nsecond\n");
        EXPECT_TRUE(t.SentExactly("first\r\n"));
        EXPECT_EQ(t.paste.LinesSent(), 1);
        t.peer.Send(c.answer);
        if (c.answered) {
            EXPECT_TRUE(t.SentExactly("first\r\nsecond\r\n"));
        } else {
            EXPECT_TRUE(t.SentExactly("first\r\n"));
            // Nothing more comes: the quiet is the answer.
            EXPECT_EQ(t.timers.DueIn(t.paste), kPasteQuietMs);
            EXPECT_TRUE(t.Quiet());
            EXPECT_TRUE(t.SentExactly("first\r\nsecond\r\n"));
        }
    }
}

TEST(PasteQueueTest, AControllerThatNeverAnswersGetsALineAfterEachQuietAndEachByteStartsItAgain) {
    Pasting t(EchoWithoutAnswer());
    ASSERT_TRUE(t.prompted);
    t.paste.Add("one\ntwo\nthree");
    ASSERT_TRUE(t.SentExactly("one\r\n"));
    EXPECT_EQ(t.timers.DueIn(t.paste), kPasteQuietMs);
    // Output that is no answer: the quiet starts again at its last byte.
    t.millis.now += kPasteQuietMs - 5;
    t.peer.Send("working");
    ASSERT_TRUE(t.RunUntil([&] { return t.CursorRowText() == ">oneworking"; }));
    EXPECT_EQ(t.timers.DueIn(t.paste), kPasteQuietMs);
    EXPECT_TRUE(t.SentExactly("one\r\n"));
    EXPECT_TRUE(t.Quiet());
    EXPECT_TRUE(t.SentExactly("one\r\ntwo\r\n"));
    EXPECT_TRUE(t.Quiet());
    EXPECT_TRUE(t.SentExactly("one\r\ntwo\r\nthree"));
    EXPECT_FALSE(t.paste.Pending());
    EXPECT_EQ(t.timers.DueIn(t.paste), -1);
}

TEST(PasteQueueTest, WithoutAnEchoTheEnterFollowsTheEchosWait) {
    Pasting t(Silent());
    ASSERT_TRUE(t.connected);
    t.paste.Add("ab\ncd");
    EXPECT_TRUE(t.SentExactly("ab"));
    EXPECT_EQ(t.timers.DueIn(t.paste), kPasteEchoWaitMs);
    EXPECT_TRUE(t.Quiet());
    EXPECT_TRUE(t.SentExactly("ab\r\n"));
    EXPECT_TRUE(t.Quiet());  // no answer either
    EXPECT_TRUE(t.SentExactly("ab\r\ncd"));
    EXPECT_FALSE(t.paste.Pending());
}

TEST(PasteQueueTest, TheEnterWaitsForTheEchoOfTheLine) {
    Pasting t(Silent());
    ASSERT_TRUE(t.prompted);
    t.paste.Add("sa /home/op/robot/prog1\n");
    EXPECT_TRUE(t.SentExactly("sa /home/op/robot/prog1"));
    // The echo comes late, in two parts: the Enter follows it, and sees the command on the row.
    t.peer.Send("sa /home/op/");
    EXPECT_TRUE(t.SentExactly("sa /home/op/robot/prog1"));
    t.peer.Send("robot/prog1");
    EXPECT_TRUE(
        t.SentExactly("sa /home/op/robot/prog1\x18"
                      "sa prog1\r\n"s));
}

TEST(PasteQueueTest, ALongLineGoesOutAPartAtATimeEachAfterTheEchoOfTheLastOrTheQuiet) {
    const std::string line(2 * kPasteBytesPerStep + 10, 'x');
    {
        SCOPED_TRACE("no echo: a part per quiet");
        Pasting t(Silent());
        ASSERT_TRUE(t.connected);
        t.paste.Add(line + "\n");
        EXPECT_TRUE(t.SentExactly(line.substr(0, kPasteBytesPerStep)));
        EXPECT_TRUE(t.Quiet());
        EXPECT_TRUE(t.SentExactly(line.substr(0, 2 * kPasteBytesPerStep)));
        EXPECT_TRUE(t.Quiet());
        EXPECT_TRUE(t.SentExactly(line));
    }
    {
        SCOPED_TRACE("echoed: the parts follow the echo");
        Pasting t;
        ASSERT_TRUE(t.prompted);
        t.paste.Add(line + "\n");
        EXPECT_TRUE(t.DoneByAnswers());
        EXPECT_TRUE(t.SentExactly(line + "\r\n"));
    }
}

TEST(PasteQueueTest, ATransferHoldsThePasteUntilItsFileIsClosed) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    t.peer.Send(Packet('B', "held.as"));  // the controller saves a program to the PC
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.File().IsOpen(); }));
    t.paste.Add("first\nsecond\n");
    for (int quiet = 0; quiet < 10; ++quiet) EXPECT_TRUE(t.Quiet());
    EXPECT_TRUE(t.SentExactly(Answer('B', 0)));
    t.peer.Send(Packet('E'));
    ASSERT_TRUE(t.RunUntil([&] { return !t.transfer.File().IsOpen(); }));
    // The pass that closed the file goes on.
    EXPECT_TRUE(t.DoneByAnswers());
    EXPECT_TRUE(t.SentExactly(Answer('B', 0) + Answer('E', 0) + "first\r\nsecond\r\n"));
}

TEST(PasteQueueTest, StopCancelsALinePartlyTypedWithCanAndNoEnterFollows) {
    const struct Case {
        const char* what;
        ScriptedPeer::Answer answer;
        std::string text;
        std::string before;  // sent when Stop comes
        std::string after;
    } cases[] = {
        {"the line typed, its echo awaited", Silent(), "abc\ndef\n", "abc", "abc\x18"},
        {"the part of a long line", Silent(), std::string(kPasteBytesPerStep + 5, 'y') + "\n",
         std::string(kPasteBytesPerStep, 'y'), std::string(kPasteBytesPerStep, 'y') + "\x18"},
        {"between two lines: nothing to cancel", EchoWithoutAnswer(), "abc\ndef\n", "abc\r\n", "abc\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pasting t(c.answer);
        ASSERT_TRUE(t.connected);
        t.paste.Add(c.text);
        EXPECT_TRUE(t.SentExactly(c.before));
        t.paste.Stop();
        EXPECT_FALSE(t.paste.Pending());
        EXPECT_EQ(t.timers.DueIn(t.paste), -1);
        t.peer.Send("\r\n>");
        EXPECT_TRUE(t.SentExactly(c.after));
    }
}

TEST(PasteQueueTest, TheEndOfTheConnectionDropsWhatIsLeft) {
    Pasting t(EchoWithoutAnswer());
    ASSERT_TRUE(t.prompted);
    t.paste.Add("one\ntwo\nthree\n");
    ASSERT_TRUE(t.SentExactly("one\r\n"));
    t.view.OnDisconnect();
    EXPECT_FALSE(t.paste.Pending());
    EXPECT_EQ(t.timers.DueIn(t.paste), -1);
    // A new connection gets none of it.
    t.view.ConnectToHost("127.0.0.1", t.peer.Port());
    ASSERT_TRUE(t.doc.connected);
    t.peer.Send("\r\n>");
    t.loop.RunFor(kLookMs);
    EXPECT_EQ(t.peer.Received().find("two"), std::string::npos);
}

// Told of each line and of the end; the counts as the status bar reads them.
struct CountingObserver : PasteObserver {
    explicit CountingObserver(const PasteQueue& queue) : paste(queue) {}
    void OnPasteProgress() override {
        seen.push_back(paste.Pending() ? std::to_string(paste.LinesSent()) + "/" + std::to_string(paste.Lines())
                                       : "done");
    }
    const PasteQueue& paste;
    std::vector<std::string> seen;
};

TEST(PasteQueueTest, TheLinesSentAreToldAsTheyGoAndTheEndOnce) {
    Pasting t;
    ASSERT_TRUE(t.prompted);
    CountingObserver observer(t.paste);
    t.paste.SetObserver(&observer);
    t.paste.Add("a\nb\nc");
    EXPECT_TRUE(t.DoneByAnswers());
    EXPECT_EQ(observer.seen, (std::vector<std::string>{"0/3", "1/3", "2/3", "done"}));
    t.paste.SetObserver(nullptr);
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
