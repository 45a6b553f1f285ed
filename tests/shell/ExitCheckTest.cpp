/*
 * Runs the idle probe and the exit question over a real loopback connection, with time under the
 * tests' control. The code under test polls a clock while it waits, and ControllerPacedClock uses
 * those polls to play the controller: its first call collects the probe and sends the scripted
 * answer, and later calls decide whether a second passes. The question tests script the box
 * answers as well, then check which text was shown and whether the message was dropped. Tests that
 * don't need a live controller clear the link's connected flag and use a clock that just steps.
 */
#include "shell/ExitCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "LoopbackController.h"
#include "platform/HeadlessWindow.h"

namespace vosta {
namespace {

using test::LoopbackController;

// Seconds that pass as the controller behaves: the controller answers the
// probe's CR LF at once (before any second has gone by), and while answer bytes
// are still on their way to a reading probe no time passes; otherwise every
// look at the clock is one second later. A real-time guard keeps a fault from
// holding the clock forever.
class ControllerPacedClock : public SecondsClock {
public:
    // The link is kept by reference and must outlive the clock. An empty string and nullopt
    // differ: with "" the clock still collects the probe and then sends no bytes, with nullopt it
    // never touches the controller's end.
    ControllerPacedClock(LoopbackController& link, std::optional<std::string> answer)
        : link_(link), answer_(std::move(answer)) {}

    long long Now() override {
        // The probe must be on its way before the clock is first read. Otherwise ControllerReads
        // waits out its five seconds and probe stays short of the CR LF the test expects.
        if (answer_ && !answered_) {
            probe = link_.ControllerReads(2);
            link_.ControllerWrites(*answer_);
            answered_ = true;
        }
        // Counts calls to ReceiveByte, even fruitless ones, so this stays true from the first read
        // on.
        const bool reading = link_.reads > 0;
        const bool underway = answer_ && link_.bytesDelivered < answer_->size();
        // Time also stands still just after a byte, so the second after the answer starts only at
        // an empty read. With "\r\n>" the clock holds while 0 to 2 bytes are delivered, holds once
        // more after the third, and ticks after the next read finds nothing.
        if (reading && (underway || link_.lastWasByte) && std::chrono::steady_clock::now() < guard_) return now_;
        return ++now_;
    }

    std::string probe;  // what the controller received

private:
    LoopbackController& link_;
    std::optional<std::string> answer_;
    bool answered_ = false;
    // Ticks are counted before they are returned, so the first one gives 0.
    long long now_ = -1;
    std::chrono::steady_clock::time_point guard_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
};

// The label becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and "_".
struct ProbeCase {
    const char* label;
    std::string answer;
    int idle;
};

class ControllerIsIdleTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ControllerIsIdleTest, JudgesTheAnswerToCrLf) {
    LoopbackController link;
    ASSERT_TRUE(link.Ok());
    ControllerPacedClock clock(link, GetParam().answer);
    EXPECT_EQ(ControllerIsIdle(link, clock), GetParam().idle);
    // Holds for the silent case too, as the clock collects the probe whatever the answer is.
    EXPECT_EQ(clock.probe, "\r\n");
}

// A prompt counts only straight after a single line end: "\r\n>" gives 1, but ">" and "\r\n\r\n>"
// give 0. Silence gives 1, yet a line end with nothing after it gives 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, ControllerIsIdleTest,
    ::testing::Values(ProbeCase{"prompt", "\r\n>", 1}, ProbeCase{"prompt_then_more", "\r\n>abc", 1},
                      ProbeCase{"other_text", "abc>", 0}, ProbeCase{"two_line_ends", "\r\n\r\n>", 0},
                      ProbeCase{"line_end_then_silence", "\r\n", 0}, ProbeCase{"silence", "", 1},
                      ProbeCase{"bare_prompt", ">", 0},
                      // Bytes 0x80 and above and NUL neither count nor are seen.
                      ProbeCase{"high_bytes_are_not_counted", "\xc8\x00\r\n>", 1},
                      ProbeCase{"only_high_bytes", "\xc8\xff", 1}),
    [](const auto& info) { return info.param.label; });

TEST(ControllerIsIdleDisconnectedTest, SendsNothingAndCountsAsIdle) {
    LoopbackController link;
    ASSERT_TRUE(link.Ok());
    // Only the flag changes; the sockets stay connected. Bytes sent past the flag, as SendBuffer
    // would send them, would therefore still turn up in ControllerDrains.
    link.connected = false;
    ControllerPacedClock clock(link, std::nullopt);
    EXPECT_EQ(ControllerIsIdle(link, clock), 1);
    EXPECT_GT(link.reads, 0);
    EXPECT_EQ(link.ControllerDrains(), "");
}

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

// The framework result passed in is false, so a true return can come only from the No answer. With
// the link marked disconnected the controller counts as idle, which selects the plain closing
// question.
TEST_P(ExitQuestionTest, OnlyExitAndCloseAskAndNoDropsTheMessage) {
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
        LoopbackController link;
        ASSERT_TRUE(link.Ok());
        link.connected = false;
        SteppingClock clock;
        HeadlessMessageBoxes boxes;
        boxes.answers = {answer};
        MessageCatalog messages(boxes);
        const bool dropped = PreTranslateMessage(GetParam().message, false, link, clock, messages);
        // This has to be an ASSERT, because shown[0] is read below and must exist.
        ASSERT_EQ(boxes.shown.size(), GetParam().asks ? 1u : 0u);
        EXPECT_EQ(dropped, GetParam().asks && answer == BoxAnswer::No);
        if (GetParam().asks) {
            EXPECT_EQ(boxes.shown[0].text, "OK to close VostaTCP ?");
            EXPECT_EQ(boxes.shown[0].style, BoxStyle::YesNo);
        }
    }
}

// 57665 appears under two kinds: as a Command it asks, as Other it does not, so the number alone
// must not trigger the question.
INSTANTIATE_TEST_SUITE_P(
    Messages, ExitQuestionTest,
    ::testing::Values(MessageCase{"file_exit", {MessageKind::Command, 57665}, true},
                      MessageCase{"close_box_or_alt_f4", {MessageKind::SystemCommand, 0xF060}, true},
                      MessageCase{"alt_n_new", {MessageKind::Command, 57600}, false},
                      MessageCase{"alt_s_save", {MessageKind::Command, 57603}, false},
                      MessageCase{"minimize", {MessageKind::SystemCommand, 0xF020}, false},
                      MessageCase{"exit_id_in_another_message", {MessageKind::Other, 57665}, false}),
    [](const auto& info) { return info.param.label; });

TEST(ExitQuestionTest, TheFrameworkResultPassesThroughWhenNotDropped) {
    LoopbackController link;
    ASSERT_TRUE(link.Ok());
    link.connected = false;
    SteppingClock clock;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages(boxes);
    // No answer is scripted here, since this message must pass without a box.
    EXPECT_TRUE(PreTranslateMessage({MessageKind::Command, 57600}, true, link, clock, messages));
    boxes.answers = {BoxAnswer::Yes};
    EXPECT_TRUE(PreTranslateMessage({MessageKind::Command, 57665}, true, link, clock, messages));
}

TEST(ExitQuestionTest, ABusyControllerGetsCode80AndNoKeepsTheConnection) {
    LoopbackController link;
    ASSERT_TRUE(link.Ok());
    // The answer does not begin with a line end, so the controller counts as busy and text 80 is
    // shown.
    ControllerPacedClock clock(link, std::string("a,b,c>"));
    HeadlessMessageBoxes boxes;
    boxes.answers = {BoxAnswer::No};
    MessageCatalog messages(boxes);
    messages.CurrentLanguage = kLanguageJapanese;
    EXPECT_TRUE(PreTranslateMessage({MessageKind::SystemCommand, 0xF060}, false, link, clock, messages));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, messages.GetMessageText(80));
    // Still connected: the controller hears what the terminal sends next.
    link.SendByte('X');
    // The clock has already taken the probe's CR LF off the connection, so the next byte the
    // controller sees is the X.
    EXPECT_EQ(link.ControllerReads(1), "X");
}

}  // namespace
}  // namespace vosta
