// The exit probe and the exit question through the terminal view's own byte
// operations, against a scripted controller on a real loopback connection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "window/ExitCheck.h"
#include "support/CaseNames.h"
#include "support/ScriptedPeerView.h"

namespace vosta {
namespace {

using test::ScriptedPeer;
using test::ScriptedPeerView;

// The view's byte operations, counted on their way through.
class CountingIo : public ControllerIo {
public:
    explicit CountingIo(ControllerIo& inner) : inner_(inner) {}
    void SendByte(int c) override { inner_.SendByte(c); }
    int SendBuffer(const uint8_t* data, int length) override { return inner_.SendBuffer(data, length); }
    void PauseBetweenReads() override { ++pauses; }
    int pauses = 0;
    int ReceiveByte() override {
        ++reads;
        const int value = inner_.ReceiveByte();
        // The answers here hold no 0xFF or 0xFE, which would read as -1 and -2.
        lastWasByte = value != -1 && value != -2;
        if (lastWasByte) ++delivered;
        return value;
    }
    long long reads = 0;
    size_t delivered = 0;
    bool lastWasByte = false;

private:
    ControllerIo& inner_;
};

// Seconds as the controller paces them: it answers the probe at once, and no
// second passes while the answer's bytes are still on their way to a reading
// probe; otherwise every look at the clock is one second later. A real-time
// guard keeps a fault from holding the clock forever.
class ControllerPacedClock : public SecondsClock {
public:
    ControllerPacedClock(ScriptedPeer& peer, const CountingIo& io, size_t answerBytes)
        : peer_(peer), io_(io), answerBytes_(answerBytes) {}
    long long Now() override {
        if (!flushed_) {
            // Offer (3 bytes), then the probe's CR LF, then the answer sent.
            peer_.WaitUntilReceived(5);
            peer_.WaitUntilFlushed();
            flushed_ = true;
        }
        const bool underway = io_.delivered < answerBytes_ || io_.lastWasByte;
        if (io_.reads > 0 && underway && std::chrono::steady_clock::now() < guard_) return now_;
        return ++now_;
    }

private:
    ScriptedPeer& peer_;
    const CountingIo& io_;
    size_t answerBytes_;
    bool flushed_ = false;
    long long now_ = -1;
    std::chrono::steady_clock::time_point guard_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
};

// The controller answers the probe's LF with these bytes.
void AnswerProbeWith(ScriptedPeerView& t, const std::string& answer) {
    t.peer.SetAnswer([answer](uint8_t byte) { return byte == '\n' ? answer : std::string(); });
}

struct ProbeCase {
    const char* label;
    std::string answer;
    int idle;
};

class ExitProbeOverTheViewTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ExitProbeOverTheViewTest, JudgesTheControllersAnswerToCrLf) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    AnswerProbeWith(t, GetParam().answer);
    CountingIo io(t.view);
    ControllerPacedClock clock(t.peer, io, GetParam().answer.size());
    EXPECT_EQ(ControllerIsIdle(io, clock), GetParam().idle);
    EXPECT_EQ(t.SentAfterOffer(), "\r\n");
    EXPECT_EQ(t.RowText(0), "");  // the answer was consumed, not shown
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitProbeOverTheViewTest,
    ::testing::Values(ProbeCase{"prompt", "\r\n>", 1}, ProbeCase{"prompt_then_more", "\r\n>abc", 1},
                      ProbeCase{"other_text", "abc>", 0}, ProbeCase{"two_line_ends", "\r\n\r\n>", 0},
                      ProbeCase{"line_end_then_silence", "\r\n", 0}, ProbeCase{"silence", "", 1},
                      ProbeCase{"bare_prompt", ">", 0},
                      // Bytes 0x80 and above and NUL neither count nor are seen.
                      ProbeCase{"high_bytes_are_not_counted", std::string("\xc8\x00\r\n>", 5), 1},
                      ProbeCase{"only_high_bytes", "\xc8\xc9", 1}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// Every look at the clock one second later.
class SteppingClock : public SecondsClock {
public:
    long long Now() override { return ++now_; }

private:
    long long now_ = 0;
};

struct MessageCase {
    const char* label;
    QueuedMessage message;
    bool asks;
};

class ExitQuestionTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ExitQuestionTest, OnlyExitAndCloseAskAndNoDropsTheMessage) {
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
        ScriptedPeerView t;  // not connected
        SteppingClock clock;
        t.boxes.answers = {answer};
        const bool dropped = PreTranslateMessage(GetParam().message, false, t.view, clock, t.messages);
        ASSERT_EQ(t.boxes.shown.size(), GetParam().asks ? 1u : 0u);
        EXPECT_EQ(dropped, GetParam().asks && answer == BoxAnswer::No);
        if (GetParam().asks) {
            EXPECT_EQ(t.boxes.shown[0].text, "OK to close VostaTCP ?");
            EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::YesNo);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ExitQuestionTest,
    ::testing::Values(MessageCase{"file_exit", {MessageKind::Command, 57665}, true},
                      MessageCase{"close_box_or_alt_f4", {MessageKind::SystemCommand, 0xF060}, true},
                      MessageCase{"alt_n_new", {MessageKind::Command, 57600}, false},
                      MessageCase{"alt_s_save", {MessageKind::Command, 57603}, false},
                      MessageCase{"minimize", {MessageKind::SystemCommand, 0xF020}, false},
                      MessageCase{"exit_id_in_another_message", {MessageKind::Other, 57665}, false}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST(ExitQuestionTest, TheFrameworkResultPassesThroughWhenNotDropped) {
    ScriptedPeerView t;  // not connected
    SteppingClock clock;
    EXPECT_TRUE(PreTranslateMessage({MessageKind::Command, 57600}, true, t.view, clock, t.messages));
    t.boxes.answers = {BoxAnswer::Yes};
    EXPECT_TRUE(PreTranslateMessage({MessageKind::Command, 57665}, true, t.view, clock, t.messages));
}

TEST(ExitProbeDisconnectedTest, SendsNothingAndAsksWithCode30) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.view.DisconnectAndRedraw();
    ASSERT_TRUE(t.peer.WaitForTerminalClose());
    SteppingClock clock;
    t.boxes.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(PreTranslateMessage({MessageKind::Command, kAppExitCommand}, false, t.view, clock, t.messages));
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "OK to close VostaTCP ?");
    EXPECT_EQ(t.SentAfterOffer(), "");
}

TEST(ExitProbeBusyTest, ABusyControllerGetsCode80AndNoKeepsTheConnection) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    AnswerProbeWith(t, "a,b,c>");
    CountingIo io(t.view);
    ControllerPacedClock clock(t.peer, io, 6);
    t.messages.currentLanguage = kLanguageJapanese;
    t.boxes.answers = {BoxAnswer::No};
    EXPECT_TRUE(PreTranslateMessage({MessageKind::SystemCommand, kCloseSystemCommand}, false, io, clock, t.messages));
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, t.messages.GetMessageText(80));
    EXPECT_EQ(t.doc.connected, 1);
    t.view.SendByte('X');
    EXPECT_TRUE(t.peer.WaitUntilReceived(std::string("\r\nX")));
}

}  // namespace
}  // namespace vosta
