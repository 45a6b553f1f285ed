// The exit probe and the exit question through the terminal view's own byte
// operations, against a scripted controller on a real loopback connection;
// the question during a save and a load, which must leave the transfer alone.
// The order of the writes after a Yes is in WindowedTerminalTest, which reads
// the settings file they make.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/CaseNames.h"
#include "support/ScriptedPeerView.h"
#include "support/SimProcess.h"
#include "support/TransferPackets.h"
#include "window/Exit.h"

namespace vosta {
namespace {

using test::Answer;
using test::Packet;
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
    bool idle;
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
    ::testing::Values(ProbeCase{"prompt", "\r\n>", true}, ProbeCase{"prompt_then_more", "\r\n>abc", true},
                      ProbeCase{"other_text", "abc>", false}, ProbeCase{"two_line_ends", "\r\n\r\n>", false},
                      ProbeCase{"line_end_then_silence", "\r\n", false}, ProbeCase{"silence", "", true},
                      ProbeCase{"bare_prompt", ">", false},
                      // Bytes 0x80 and above and NUL neither count nor are seen.
                      ProbeCase{"high_bytes_are_not_counted", std::string("\xc8\x00\r\n>", 5), true},
                      ProbeCase{"only_high_bytes", "\xc8\xc9", true}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// Every look at the clock one second later.
class SteppingClock : public SecondsClock {
public:
    long long Now() override { return ++now_; }

private:
    long long now_ = 0;
};

TEST(ExitQuestionTest, YesEndsTheProgramAndNoKeepsIt) {
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No}) {
        ScriptedPeerView t;  // not connected
        SteppingClock clock;
        t.boxes.answers = {answer};
        EXPECT_EQ(AskBeforeExit(t.view, clock, t.messages), answer == BoxAnswer::Yes);
        ASSERT_EQ(t.boxes.shown.size(), 1u);
        EXPECT_EQ(t.boxes.shown[0].text, "OK to close VostaTCP ?");
        EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::YesNo);
    }
}

TEST(ExitProbeDisconnectedTest, SendsNothingAndAsksWithCode30) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.view.DisconnectAndRedraw();
    ASSERT_TRUE(t.peer.WaitForTerminalClose());
    SteppingClock clock;
    t.boxes.answers = {BoxAnswer::Yes};
    EXPECT_TRUE(AskBeforeExit(t.view, clock, t.messages));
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
    t.messages.currentLanguage = Language::Japanese;
    t.boxes.answers = {BoxAnswer::No};
    EXPECT_FALSE(AskBeforeExit(io, clock, t.messages));
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, t.messages.GetMessageText(80));
    EXPECT_TRUE(t.doc.connected);
    t.view.SendByte('X');
    EXPECT_TRUE(t.peer.WaitUntilReceived(std::string("\r\nX")));
}

// The exit question while the controller transfers a file: the bytes it sends
// are the transfer's, and it waits for the terminal's answers. The question
// is code 80 at once; the exit sends nothing and reads nothing, so after No
// the transfer goes on byte for byte. The steady clock is the test's.
class ExitDuringTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        t_.steadyClock.Drive();
        ASSERT_TRUE(t_.Connect());
    }

    // Sends the bytes and runs until the terminal has answered with `answers`:
    // all it sent since the offer must be exactly the answers so far, so a
    // byte of the exit's in between shows.
    ::testing::AssertionResult Exchange(const std::string& bytes, const std::string& answers) {
        answered_ += answers;
        t_.peer.Send(bytes);
        t_.RunUntil([&] { return t_.SentAfterOffer().size() >= answered_.size(); });
        return SentExactly(answered_);
    }
    ::testing::AssertionResult SentExactly(const std::string& expected) {
        if (t_.SentAfterOffer() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "sent \"" << test::Escaped(t_.SentAfterOffer()) << "\" instead of \""
                                             << test::Escaped(expected) << "\"";
    }

    // The exit question answered No; its text.
    std::string AskAndSayNo() {
        t_.boxes.answers = {BoxAnswer::No};
        const size_t before = t_.boxes.shown.size();
        EXPECT_FALSE(AskBeforeExit(t_.app));
        if (t_.boxes.shown.size() != before + 1) return "no question";
        EXPECT_EQ(t_.boxes.shown.back().style, BoxStyle::YesNo);
        return t_.boxes.shown.back().text;
    }

    ScriptedPeerView t_;
    std::string answered_;
};

TEST_F(ExitDuringTransferTest, DuringASaveNoLeavesTheFileByteExactAndTheProbeWaitsFiveQuietSeconds) {
    const std::string first(3000, 'a');
    const std::string second = "10 JMOVE p1\r\n20 END\r\n";
    ASSERT_TRUE(Exchange(Packet('B', "p.as"), Answer('B', 0)));
    t_.peer.Send(Packet('D', first));
    ASSERT_TRUE(t_.RunUntil([&] { return t_.transfer.Session().progress.bytes == 3000; }));

    EXPECT_EQ(AskAndSayNo(), "Now opreating. Abort ?");

    ASSERT_TRUE(Exchange(Packet('D', second) + Packet('E'), Answer('E', 0)));  // no CR LF of a probe before
    EXPECT_EQ(t_.folder.Read("p.as"), first + second);
    EXPECT_EQ(t_.RowText(0), "");  // no byte of the packets in the grid

    // The file is closed, but the controller may open its next one right after.
    t_.steadyClock.Advance(kTransferQuietMs - 1);
    EXPECT_EQ(AskAndSayNo(), "Now opreating. Abort ?");

    // Quiet for five seconds: the probe runs as before. The peer does not
    // answer it, which reads as idle.
    t_.steadyClock.Advance(1);
    t_.clock.step = 1;
    EXPECT_EQ(AskAndSayNo(), "OK to close VostaTCP ?");
    ASSERT_TRUE(t_.peer.WaitUntilReceived(3 + answered_.size() + 2));
    EXPECT_TRUE(SentExactly(answered_ + "\r\n"));
}

TEST_F(ExitDuringTransferTest, DuringALoadNoSendsNothingAndTheLoadCompletes) {
    std::string content;
    for (int line = 0; content.size() < 1500; ++line) content += "  JMOVE point" + std::to_string(line) + "\r\n";
    content.resize(1500);  // blocks of 512, 512 and 476, then the end of the file
    t_.folder.Write("p.as", content);
    ASSERT_TRUE(Exchange(Packet('A', "p.as"), Answer('A', 0)));
    ASSERT_TRUE(Exchange(Packet('C'), Answer('C', 0, content.substr(0, 512))));

    EXPECT_EQ(AskAndSayNo(), "Now opreating. Abort ?");

    ASSERT_TRUE(Exchange(Packet('C'), Answer('C', 0, content.substr(512, 512))));
    ASSERT_TRUE(Exchange(Packet('C'), Answer('C', 0, content.substr(1024))));
    ASSERT_TRUE(Exchange(Packet('C'), Answer('C', 0, "\x1a")));
    ASSERT_TRUE(Exchange(Packet('E'), Answer('E', 0)));
    EXPECT_FALSE(t_.transfer.File().IsOpen());
}

// Controllers of their own for the probe of several at once: each answers
// the probe's LF with its bytes, handed out one read at a time; the clock
// goes one second on every 100 pauses, so the pauses count the time spent.
class ScriptedIo : public ControllerIo {
public:
    explicit ScriptedIo(std::string answer) : answer_(std::move(answer)) {}
    void SendByte(int c) override {
        sent.push_back(static_cast<char>(c));
        if (c == '\n') pending_ = answer_;
    }
    int SendBuffer(const uint8_t*, int length) override { return length; }
    void PauseBetweenReads() override { ADD_FAILURE() << "the probe of several pauses through its own call"; }
    int ReceiveByte() override {
        if (pending_.empty()) return -1;
        const int value = static_cast<signed char>(pending_.front());
        pending_.erase(0, 1);
        return value;
    }
    std::string sent;

private:
    std::string answer_;
    std::string pending_;
};

class PauseCountingClock : public SecondsClock {
public:
    long long Now() override { return pauses / 100; }
    long long pauses = 0;
};

struct SeveralCase {
    const char* label;
    std::vector<std::string> answers;
    bool idle;
};

class ProbeOfSeveralTest : public ::testing::TestWithParam<SeveralCase> {};

TEST_P(ProbeOfSeveralTest, EachIsJudgedAsAloneAndAllTakeOneProbesTime) {
    std::vector<std::unique_ptr<ScriptedIo>> controllers;
    std::vector<ControllerIo*> probed;
    for (const std::string& answer : GetParam().answers) {
        controllers.push_back(std::make_unique<ScriptedIo>(answer));
        probed.push_back(controllers.back().get());
    }
    PauseCountingClock clock;
    EXPECT_EQ(ControllersAreIdle(probed, clock, [&clock] { ++clock.pauses; }), GetParam().idle);
    for (const auto& controller : controllers) EXPECT_EQ(controller->sent, "\r\n");
    // A second of pause, then at most a second of reading: never a probe's
    // time per controller, however many answer late.
    EXPECT_GE(clock.pauses, 100);
    EXPECT_LE(clock.pauses, 200);
}

INSTANTIATE_TEST_SUITE_P(Answers, ProbeOfSeveralTest,
                         ::testing::Values(SeveralCase{"all_idle", {"\r\n>", "\r\n>", "\r\n>abc"}, true},
                                           SeveralCase{"one_busy", {"\r\n>", "a,b,c>", "\r\n>"}, false},
                                           SeveralCase{"one_without_its_prompt", {"\r\n>", "\r\n"}, false},
                                           SeveralCase{"silent_ones_are_idle", {"", "\r\n>", ""}, true},
                                           SeveralCase{"all_silent", {"", "", "", "", ""}, true},
                                           SeveralCase{"one_alone", {"abc>"}, false}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// Two controllers on real connections, probed together: an idle one and a
// busy one make the question code 80; both idle, code 30.
TEST(ExitProbeOfSeveralOverLoopbackTest, OneBusyControllerMakesTheQuestionCode80) {
    for (const bool secondBusy : {true, false}) {
        SCOPED_TRACE(secondBusy ? "one busy" : "both idle");
        ScriptedPeerView first;
        ScriptedPeerView second;
        ASSERT_TRUE(first.Connect());
        ASSERT_TRUE(second.Connect());
        AnswerProbeWith(first, "\r\n>");
        AnswerProbeWith(second, secondBusy ? "a,b,c>" : "\r\n>");
        ControllerIo* const probed[] = {&first.view, &second.view};
        SystemSecondsClock clock;
        EXPECT_EQ(ControllersAreIdle(probed, clock, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }),
                  !secondBusy);
        EXPECT_EQ(first.SentAfterOffer(), "\r\n");
        EXPECT_EQ(second.SentAfterOffer(), "\r\n");
        EXPECT_EQ(second.RowText(0), "");  // the answers were consumed, not shown
    }
}

}  // namespace
}  // namespace vosta
