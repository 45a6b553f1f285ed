// The status bar's line as the frame is told it, over loopback TCP on the
// test's own time: the connection's states in the order they come (the
// reconnection's attempts among them, the pause before each counted down),
// the log, and a load and a save whose figures move only at the updates, at
// most one each tenth of a second.

#include "window/StatusBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/LoopbackTerminal.h"
#include "support/ManualTime.h"
#include "support/ScriptedPeer.h"
#include "support/TransferPackets.h"

namespace vosta::test {
namespace {

class RecordingStatusDisplay : public StatusBarDisplay {
public:
    void ShowStatusBar(bool shown) override { shownStates.push_back(shown); }
    void SetStatusLine(const StatusLine& line) override {
        lines.push_back(line);
        if (connections.empty() || connections.back() != line.connection) connections.push_back(line.connection);
    }
    std::vector<bool> shownStates;
    std::vector<StatusLine> lines;
    std::vector<std::string> connections;  // each change of the connection's text
};

class StatusBarTest : public ::testing::Test {
protected:
    void Connect() {
        t_.view.ConnectToHost("127.0.0.1", port_);
        ASSERT_TRUE(t_.doc.connected);
        ASSERT_TRUE(peer_->WaitUntilReceived(3));  // the terminal-type offer
    }
    // The controller sends a packet and the terminal answers it.
    void Serve(const std::string& packet, const std::string& answerStart) {
        const size_t before = peer_->ReceivedCount();
        peer_->Send(packet);
        ASSERT_TRUE(t_.RunUntil([&] { return peer_->ReceivedSince(before).find(answerStart) != std::string::npos; }));
        ASSERT_TRUE(t_.RunUntil([&] { return peer_->ReceivedSince(before).find('\x17') != std::string::npos; }));
    }
    const StatusLine& Last() const { return display_.lines.back(); }

    ManualClock clock_;
    ManualWallClock wall_;
    ManualTimers timers_{clock_};
    LoopbackTerminal t_{LoopbackOptions().WithTime(timers_, clock_, wall_)};
    std::unique_ptr<ScriptedPeer> peer_ = std::make_unique<ScriptedPeer>();
    int port_ = peer_->Port();
    RecordingStatusDisplay display_;
    StatusBar bar_{t_.app, display_};
};

TEST_F(StatusBarTest, TheConnectionsStatesComeInTheirOrderWithTheReconnectionsAttemptsCountedDown) {
    t_.app.reconnect.SetEnabled(true);
    bar_.Update();
    Connect();
    EXPECT_EQ(timers_.DueIn(bar_), -1);  // connected and idle: the bar wakes nothing
    peer_->Close();
    ASSERT_TRUE(t_.RunUntil([&] { return !t_.doc.connected; }));
    const long long lost = clock_.now;
    peer_.reset();  // nobody listens: attempt 1 fails
    timers_.RunUntil(lost + 2000);
    ASSERT_EQ(t_.app.reconnect.Attempt(), 2);
    peer_ = std::make_unique<ScriptedPeer>(port_);
    wall_.time = {2025, 6, 30, 9, 41, 13, 0};
    timers_.RunUntil(lost + 2000 + 4000);  // attempt 2 connects
    ASSERT_TRUE(t_.doc.connected);
    EXPECT_EQ(display_.connections, (std::vector<std::string>{
                                        "Not connected",
                                        "Connecting to 127.0.0.1\x81\x63",
                                        "Connected to 127.0.0.1 (IPNAME) since 09:41:07",
                                        "Not connected",  // the close, before the first attempt is set
                                        "Reconnecting to 127.0.0.1 (attempt 1 in 2 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 1 in 1 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 1)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 2 in 4 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 2 in 3 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 2 in 2 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 2 in 1 s)\x81\x63",
                                        "Reconnecting to 127.0.0.1 (attempt 2)\x81\x63",
                                        "Connected to 127.0.0.1 (IPNAME) since 09:41:13",
                                    }));
    EXPECT_EQ(bar_.Line(), Last());
    EXPECT_EQ(timers_.DueIn(bar_), -1);  // connected again: the countdown's updates end
}

// The figure changes when a whole second of the pause has gone, whenever
// the update before came: a timer that comes early or late, a paint in
// between, the window's other updates.
TEST_F(StatusBarTest, TheCountdownGoesDownAtEachWholeSecondInEachLanguage) {
    t_.app.reconnect.SetEnabled(true);
    Connect();
    peer_->Close();  // the controller goes, and nobody listens after it
    ASSERT_TRUE(t_.RunUntil([&] { return t_.app.reconnect.Trying(); }));
    peer_.reset();
    const long long due = t_.app.reconnect.Schedule().DueAt();
    ASSERT_EQ(due - clock_.now, 2000);
    EXPECT_EQ(Last().connection, "Reconnecting to 127.0.0.1 (attempt 1 in 2 s)\x81\x63");
    EXPECT_EQ(timers_.DueIn(bar_), 1000);  // the bar's call comes before the attempt's
    clock_.now += 300;
    bar_.UpdateSoon();  // a paint in between
    EXPECT_EQ(Last().connection, "Reconnecting to 127.0.0.1 (attempt 1 in 2 s)\x81\x63");
    EXPECT_EQ(timers_.DueAt(bar_), due - 1000);
    clock_.now = due - 1001;
    ASSERT_TRUE(timers_.FireEarly(bar_));  // a millisecond early: still 2 s
    EXPECT_EQ(Last().connection, "Reconnecting to 127.0.0.1 (attempt 1 in 2 s)\x81\x63");
    EXPECT_EQ(timers_.DueAt(bar_), due - 1000);
    clock_.now = due - 1000 + 250;  // late
    ASSERT_TRUE(timers_.FireEarly(bar_));
    EXPECT_EQ(Last().connection, "Reconnecting to 127.0.0.1 (attempt 1 in 1 s)\x81\x63");
    EXPECT_EQ(timers_.DueAt(bar_), due);

    t_.app.messages.currentLanguage = Language::Japanese;
    bar_.Update();
    // 127.0.0.1 に再接続しています (1 回目、1 秒後)…
    EXPECT_EQ(Last().connection,
              "127.0.0.1 \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (1 "
              "\x89\xf1\x96\xda\x81\x41"
              "1 \x95\x62\x8c\xe3)\x81\x63");

    // The operator's Disconnect ends the tries and with them the countdown.
    t_.app.reconnect.Stop();
    EXPECT_EQ(Last().connection, "\x96\xa2\x90\xda\x91\xb1");  // 未接続
    ASSERT_TRUE(timers_.RunNext());                            // the call already asked for
    EXPECT_EQ(timers_.DueIn(bar_), -1);
    EXPECT_FALSE(timers_.AnyDue());
}

TEST_F(StatusBarTest, HiddenTheBarCountsNothingDownAndShownAgainItDoes) {
    t_.app.reconnect.SetEnabled(true);
    Connect();
    bar_.SetShown(false);
    peer_->Close();
    ASSERT_TRUE(t_.RunUntil([&] { return t_.app.reconnect.Trying(); }));
    EXPECT_EQ(timers_.DueIn(bar_), -1);
    clock_.now += 500;
    bar_.SetShown(true);
    EXPECT_EQ(Last().connection, "Reconnecting to 127.0.0.1 (attempt 1 in 2 s)\x81\x63");
    EXPECT_EQ(timers_.DueIn(bar_), 500);
}

TEST_F(StatusBarTest, TheLogIsOffOrNamedAndALogChangeWaitsForTheNextTenthOfASecond) {
    bar_.Update();
    EXPECT_EQ(Last().logging, "Log: off");
    ASSERT_TRUE(t_.app.log.Open(t_.folder.PathOf("session.log")));
    bar_.UpdateSoon();  // just after an update: held back
    EXPECT_EQ(Last().logging, "Log: off");
    EXPECT_EQ(timers_.DueIn(bar_), StatusBar::kUpdateMs);
    bar_.UpdateSoon();  // one timer, however often asked
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_EQ(Last().logging, "Log: session.log");
    EXPECT_FALSE(timers_.AnyDue());
    t_.app.log.Close();
    clock_.now += StatusBar::kUpdateMs;
    bar_.UpdateSoon();  // long enough after the last one: at once
    EXPECT_EQ(Last().logging, "Log: off");
    t_.app.messages.currentLanguage = Language::Japanese;
    bar_.Update();
    EXPECT_EQ(Last().logging, "\x83\x8d\x83O: \x83I\x83t");    // ログ: オフ
    EXPECT_EQ(Last().connection, "\x96\xa2\x90\xda\x91\xb1");  // 未接続
}

TEST_F(StatusBarTest, ALoadShowsItsShareAndItsFiguresMoveOnlyAtTheUpdates) {
    t_.folder.Write("prog.as", std::string(4096, 'x'));
    Connect();
    Serve(Packet('A', "prog.as"), Answer('A', 0));
    EXPECT_EQ(Last().transfer, "Loading \"prog.as\": 0 of 4,096 bytes (0%) |");
    EXPECT_EQ(Last().percent, 0);
    EXPECT_EQ(timers_.DueIn(bar_), StatusBar::kUpdateMs);

    const size_t told = display_.lines.size();
    for (int block = 0; block < 3; ++block)
        Serve(Packet('C'),
              "\x02"
              "C    0");
    EXPECT_EQ(display_.lines.size(), told);  // the blocks tell the bar nothing
    ASSERT_TRUE(timers_.RunNext());          // a tenth of a second on: 1536 bytes
    EXPECT_EQ(Last().transfer, "Loading \"prog.as\": 1,536 of 4,096 bytes (37%), 15.0 KB/s /");
    EXPECT_EQ(Last().percent, 37);
    EXPECT_EQ(timers_.DueIn(bar_), StatusBar::kUpdateMs);

    for (int block = 0; block < 5; ++block)
        Serve(Packet('C'),
              "\x02"
              "C    0");  // to the end and its SUB
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_EQ(Last().transfer, "Loading \"prog.as\": 4,096 of 4,096 bytes (100%), 20.0 KB/s -");
    Serve(Packet('E'), Answer('E', 0));
    ASSERT_TRUE(timers_.RunNext());  // closed: the field empties and the updates stop
    EXPECT_EQ(Last().transfer, "");
    EXPECT_EQ(Last().percent, -1);
    EXPECT_FALSE(timers_.AnyDue());
}

TEST_F(StatusBarTest, ASaveShowsItsBytesAndRateWithoutAShare) {
    Connect();
    Serve(Packet('B', "saved.as"), Answer('B', 0));
    EXPECT_EQ(Last().transfer, "Saving \"saved.as\": 0 bytes |");
    peer_->Send(Packet('D', std::string(1000, 'y')));
    ASSERT_TRUE(t_.RunUntil([&] { return t_.app.transfer.Session().progress.bytes == 1000; }));
    clock_.now += 400;  // the timer comes late: the rate is over the whole time
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_EQ(Last().transfer, "Saving \"saved.as\": 1,000 bytes, 2.4 KB/s /");
    EXPECT_EQ(Last().percent, -1);
    t_.view.OnDisconnect();  // the save fails with the connection: its mark stays
    EXPECT_EQ(Last().transfer, "Save failed: \"saved.as\" unchanged, 1,000 bytes in \"saved.as.part\"");
    EXPECT_EQ(Last().connection, "Not connected");
    ASSERT_TRUE(timers_.RunNext());
    EXPECT_EQ(Last().transfer, "Save failed: \"saved.as\" unchanged, 1,000 bytes in \"saved.as.part\"");

    t_.app.messages.currentLanguage = Language::Japanese;
    bar_.Update();
    // 保存失敗: saved.as は元のまま、1,000 バイトは saved.as.part に
    EXPECT_EQ(Last().transfer,
              "\x95\xdb\x91\xb6\x8e\xb8\x94s: \"saved.as\" \x82\xcd\x8c\xb3\x82\xcc\x82\xdc\x82\xdc\x81\x41"
              "1,000 \x83o\x83\x43\x83g\x82\xcd \"saved.as.part\" \x82\xc9");
    t_.app.messages.currentLanguage = Language::English;
    Connect();  // until the next transfer starts
    Serve(Packet('B', "other.as"), Answer('B', 0));
    EXPECT_EQ(Last().transfer, "Saving \"other.as\": 0 bytes |");
}

TEST_F(StatusBarTest, HiddenItIsToldNothingAndShownAgainItIsUpToDate) {
    bar_.Update();
    bar_.SetShown(false);
    const size_t told = display_.lines.size();
    Connect();
    t_.folder.Write("prog.as", "abc");
    Serve(Packet('A', "prog.as"), Answer('A', 0));
    EXPECT_EQ(display_.lines.size(), told);
    EXPECT_EQ(timers_.DueIn(bar_), -1);  // no update asked for
    bar_.SetShown(true);
    EXPECT_EQ(display_.shownStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(Last().connection, "Connected to 127.0.0.1 (IPNAME) since 09:41:07");
    EXPECT_EQ(Last().transfer, "Loading \"prog.as\": 0 of 3 bytes (0%) |");
}

}  // namespace
}  // namespace vosta::test
