// Com > Reconnect Automatically: the pauses between attempts, and over
// loopback TCP what follows a controller's close: attempts that fail
// quietly, the connection made again to the same address and port with the
// screen kept and a line saying so, and what stops the tries.

#include "connection/AutoReconnect.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/ReconnectSchedule.h"
#include "connection/ReconnectTexts.h"
#include "support/LoopbackTerminal.h"
#include "support/ManualTime.h"
#include "support/ScriptedPeer.h"

namespace vosta::test {
namespace {

TEST(ReconnectScheduleTest, ThePauseDoublesFromTwoSecondsUpToThirty) {
    const int expected[] = {2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (int attempt = 1; attempt <= 7; ++attempt) {
        EXPECT_EQ(ReconnectPauseMs(attempt), expected[attempt - 1]) << attempt;
    }
    EXPECT_EQ(ReconnectPauseMs(1000), 30000);  // no overflow however long it goes on
}

TEST(ReconnectScheduleTest, EachAttemptIsDueItsPauseAfterTheLastOneFailed) {
    // Lost at 0; every attempt fails at once, except the third, which takes
    // 3 s to fail (an unreachable host): the next pause counts from then.
    const struct {
        long long failsAt;  // 0: at once, when due
        int attempt;
        long long dueAt;
    } steps[] = {
        {0, 1, 2000}, {0, 2, 6000}, {17000, 3, 14000}, {0, 4, 33000}, {0, 5, 63000}, {0, 6, 93000},
    };
    ReconnectSchedule schedule;
    schedule.Begin(0);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.attempt);
        ASSERT_TRUE(schedule.Active());
        EXPECT_EQ(schedule.Attempt(), step.attempt);
        EXPECT_EQ(schedule.DueAt(), step.dueAt);
        EXPECT_EQ(schedule.WaitMs(step.dueAt - 500), 500);
        EXPECT_EQ(schedule.WaitMs(step.dueAt + 10), 0);  // overdue: at once
        schedule.Failed(step.failsAt ? step.failsAt : step.dueAt);
    }
    schedule.Stop();
    EXPECT_FALSE(schedule.Active());
    schedule.Failed(200000);  // a failure after the stop changes nothing
    EXPECT_FALSE(schedule.Active());
}

TEST(ReconnectScheduleTest, ABeginFromALaterAttemptTakesThatAttemptsPause) {
    ReconnectSchedule schedule;
    schedule.Begin(1000, 4);
    EXPECT_EQ(schedule.Attempt(), 4);
    EXPECT_EQ(schedule.DueAt(), 1000 + 16000);
    schedule.Begin(1000, 0);  // never below the first
    EXPECT_EQ(schedule.Attempt(), 1);
    EXPECT_EQ(schedule.DueAt(), 3000);
}

TEST(ReconnectTextsTest, SayTheAddressAndTheAttemptInEachLanguage) {
    EXPECT_EQ(ReconnectingText(Language::English, "192.168.0.2", 3), "Reconnecting to 192.168.0.2 (attempt 3)\x81\x63");
    // 192.168.0.2 に再接続しています (3 回目)…
    EXPECT_EQ(ReconnectingText(Language::Japanese, "192.168.0.2", 3),
              "192.168.0.2 \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (3 "
              "\x89\xf1\x96\xda)\x81\x63");
    EXPECT_EQ(ReconnectedLine(Language::English, "10.0.0.5"), "VostaTCP)Reconnected to 10.0.0.5.\r\n");
    // VostaTCP)10.0.0.5 に再接続しました。
    EXPECT_EQ(ReconnectedLine(Language::Japanese, "10.0.0.5"),
              "VostaTCP)10.0.0.5 \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\r\n");
}

// A terminal on a test's own time, connected to a controller that can go
// away and come back on the same port.
class ReconnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller_ = std::make_unique<ScriptedPeer>();
        port_ = controller_->Port();
        t_.view.ConnectToHost("127.0.0.1", port_);
        ASSERT_TRUE(t_.doc.connected);
        controller_->Send("READY\r\n>");
        ASSERT_TRUE(t_.RunUntil([&] { return t_.RowText(1) == ">"; }));
    }

    // The controller closes and stops listening; the terminal sees the close.
    void ControllerGoes() {
        controller_->Close();
        ASSERT_TRUE(t_.RunUntil([&] { return !t_.doc.connected; }));
        controller_.reset();
    }
    void ControllerComesBack() { controller_ = std::make_unique<ScriptedPeer>(port_); }

    std::vector<std::string> Rows(int count) const {
        std::vector<std::string> rows;
        for (int row = 0; row < count; ++row) rows.push_back(t_.RowText(row));
        return rows;
    }

    ManualClock clock_;
    ManualWallClock wall_;
    ManualTimers timers_{clock_};
    LoopbackTerminal t_{LoopbackOptions().WithTime(timers_, clock_, wall_)};
    AutoReconnect& reconnect_ = t_.app.reconnect;
    std::unique_ptr<ScriptedPeer> controller_;
    int port_ = 0;
};

TEST_F(ReconnectTest, OffByDefaultAClosedConnectionStaysClosed) {
    EXPECT_FALSE(reconnect_.Enabled());
    ControllerGoes();
    EXPECT_FALSE(reconnect_.Trying());
    EXPECT_FALSE(timers_.AnyDue());
}

TEST_F(ReconnectTest, FailedAttemptsAreQuietAndTheSameHostIsConnectedAgainWithTheScreenKept) {
    reconnect_.SetEnabled(true);
    ControllerGoes();
    // The closing lines, then the first attempt due in 2 s.
    const std::vector<std::string> afterClose = Rows(5);
    EXPECT_EQ(afterClose[0], "READY");
    EXPECT_EQ(afterClose[3], "VostaTCP)Connection closed.");
    ASSERT_TRUE(reconnect_.Trying());
    EXPECT_EQ(reconnect_.Attempt(), 1);
    EXPECT_EQ(timers_.DueIn(reconnect_), 2000);

    // Nobody listens: two attempts are refused, without a box, and the pause grows.
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_FALSE(t_.doc.connected);
    EXPECT_EQ(reconnect_.Attempt(), 2);
    EXPECT_EQ(timers_.DueIn(reconnect_), 4000);
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_EQ(reconnect_.Attempt(), 3);
    EXPECT_EQ(timers_.DueIn(reconnect_), 8000);
    EXPECT_TRUE(t_.boxes.shown.empty());
    EXPECT_EQ(Rows(5), afterClose);  // a failure writes nothing

    // Back on the same port: the third attempt connects and offers the terminal type again.
    ControllerComesBack();
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_TRUE(t_.doc.connected);
    EXPECT_FALSE(reconnect_.Trying());
    EXPECT_FALSE(timers_.AnyDue());
    ASSERT_TRUE(controller_->WaitUntilReceived(std::string("\xff\xfb\x18")));
    controller_->Send("READY\r\n>");
    ASSERT_TRUE(t_.RunUntil([&] { return t_.RowText(6) == ">"; }));
    std::vector<std::string> expected = afterClose;
    expected.resize(4);
    expected.push_back("VostaTCP)Reconnected to 127.0.0.1.");
    expected.push_back("READY");
    expected.push_back(">");
    EXPECT_EQ(Rows(7), expected);
    EXPECT_TRUE(t_.boxes.shown.empty());
}

TEST_F(ReconnectTest, ATimerThatComesEarlyWaitsOnWithoutAnAttempt) {
    reconnect_.SetEnabled(true);
    ControllerGoes();
    ControllerComesBack();
    clock_.now += 500;
    ASSERT_TRUE(timers_.FireEarly(reconnect_));
    EXPECT_FALSE(t_.doc.connected);
    EXPECT_EQ(controller_->Connections(), 0);
    EXPECT_EQ(timers_.DueIn(reconnect_), 1500);
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_TRUE(t_.doc.connected);
}

TEST_F(ReconnectTest, StopTurningOffAndTheOperatorsDisconnectEndTheTries) {
    reconnect_.SetEnabled(true);
    ControllerGoes();
    ASSERT_TRUE(reconnect_.Trying());
    reconnect_.Stop();  // the operator's Connect or Disconnect
    EXPECT_FALSE(reconnect_.Trying());
    EXPECT_FALSE(timers_.AnyDue());

    ControllerComesBack();
    t_.view.ConnectToHost("127.0.0.1", port_);
    ASSERT_TRUE(t_.doc.connected);
    t_.view.OnDisconnect();  // the operator ends it: nothing is tried
    EXPECT_FALSE(reconnect_.Trying());
    EXPECT_FALSE(timers_.AnyDue());

    t_.view.ConnectToHost("127.0.0.1", port_);
    ASSERT_TRUE(controller_->WaitForConnection(2));
    ControllerGoes();
    ASSERT_TRUE(reconnect_.Trying());
    reconnect_.SetEnabled(false);
    EXPECT_FALSE(reconnect_.Trying());
    EXPECT_FALSE(timers_.AnyDue());
}

TEST_F(ReconnectTest, AConnectionMadeAgainThatDropsAtOnceGoesOnWithTheLongerPause) {
    reconnect_.SetEnabled(true);
    ControllerGoes();
    ControllerComesBack();
    ASSERT_TRUE(timers_.RunNext());  // attempt 1 connects
    ASSERT_TRUE(t_.doc.connected);
    ControllerGoes();  // and the controller drops it within a second
    EXPECT_EQ(reconnect_.Attempt(), 2);
    EXPECT_EQ(timers_.DueIn(reconnect_), 4000);

    // A connection that lasted starts over at the first pause.
    ControllerComesBack();
    ASSERT_TRUE(timers_.RunNext());
    ASSERT_TRUE(t_.doc.connected);
    clock_.now += kSettledConnectionMs;
    ControllerGoes();
    EXPECT_EQ(reconnect_.Attempt(), 1);
    EXPECT_EQ(timers_.DueIn(reconnect_), 2000);
}

}  // namespace
}  // namespace vosta::test
