// The connection over real loopback sockets: connecting with its boxes and retry
// prompt, the terminal-type offer, the byte operations, the controller's close
// and the operator's disconnect.

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/CaseNames.h"
#include "support/LoopbackListener.h"
#include "support/ScriptedPeerView.h"
#include "support/SimProcess.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

const char* Text(ScriptedPeerView& t, MessageCode code) { return t.messages.GetMessageText(code); }

// ReceiveByte never waits: ask again until something other than "nothing
// waiting" comes, for at most timeoutMs.
int ReceiveByteWithin(TerminalView& view, int timeoutMs = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int r = view.ReceiveByte();
    while (r == -2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        r = view.ReceiveByte();
    }
    return r;
}

void ExpectIdle(ScriptedPeerView& t) {
    EXPECT_FALSE(t.doc.connected);
    EXPECT_EQ(t.view.socket, nullptr);
    EXPECT_TRUE(t.view.OnUpdateConnect());
    EXPECT_FALSE(t.view.OnUpdateDisconnect());
    EXPECT_EQ(t.loop.WatchCount(), 0);
}

// ---- Connecting

TEST(ConnectionTest, FirstThreeBytesOnTheWireAreTheTerminalTypeOffer) {
    ScriptedPeerView t;
    t.view.ConnectToHost("127.0.0.1", t.peer.Port());
    ASSERT_TRUE(t.peer.WaitUntilReceived(3));
    EXPECT_EQ(t.peer.Received(), "\xFF\xFB\x18"s);
    EXPECT_TRUE(t.doc.connected);
    ASSERT_NE(t.view.socket, nullptr);
    EXPECT_TRUE(t.view.socket->created);
    EXPECT_FALSE(t.view.OnUpdateConnect());  // Connect and Sel Connect disabled
    EXPECT_TRUE(t.view.OnUpdateDisconnect());
    EXPECT_EQ(t.window.directPaints, 1);  // the repaint that puts the host into the title
    EXPECT_TRUE(t.boxes.shown.empty());
    EXPECT_EQ(t.loop.WatchCount(), 1);
}

// Keep-alive on, with probes after 10 s of silence, every 5 s, 3 of them,
// and 20 s for unacknowledged data: a dead link is given up within 30 s.
TEST(ConnectionTest, TheConnectionsSocketHasKeepAliveOnWithTheDeadLinkTimes) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    ASSERT_NE(t.view.socket, nullptr);
    int keepAlive = 0;
    socklen_t length = sizeof keepAlive;
    ASSERT_EQ(::getsockopt(t.view.socket->Fd(), SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &length), 0);
    EXPECT_NE(keepAlive, 0);
    struct Option {
        const char* name;
        int option;
        int value;
    };
    const Option options[] = {{"TCP_KEEPIDLE", TCP_KEEPIDLE, 10},
                              {"TCP_KEEPINTVL", TCP_KEEPINTVL, 5},
                              {"TCP_KEEPCNT", TCP_KEEPCNT, 3},
                              {"TCP_USER_TIMEOUT", TCP_USER_TIMEOUT, 20000}};
    for (const Option& o : options) {
        int value = -1;
        length = sizeof value;
        ASSERT_EQ(::getsockopt(t.view.socket->Fd(), IPPROTO_TCP, o.option, &value, &length), 0) << o.name;
        EXPECT_EQ(value, o.value) << o.name;
    }
}

TEST(ConnectionTest, ConnectsToAHostName) {
    ScriptedPeerView t;
    t.view.ConnectToHost("localhost", t.peer.Port());
    ASSERT_TRUE(t.peer.WaitUntilReceived(3));
    EXPECT_EQ(t.peer.Received(), "\xFF\xFB\x18"s);
    EXPECT_TRUE(t.doc.connected);
}

TEST(ConnectionTest, ConnectCommandResetsTheStateOfBurstsAndTransferThenConnectsTheCurrentHost) {
    ScriptedPeerView t;
    t.terminal.receiver.receiveBusy = true;
    t.terminal.receiver.receiveLength = 7;
    t.terminal.receiver.receivePosition = 3;
    int position = 0;
    ASSERT_EQ(t.transfer.ServeTransferPacket(reinterpret_cast<const uint8_t*>("\x05\x02"), position, 2), 0);
    ASSERT_NE(t.transfer.ReaderState(), 0);  // a packet cut by the end of a burst
    t.view.hostAddress = "127.0.0.1";
    t.view.hostPort = t.peer.Port();
    t.view.OnConnect();
    EXPECT_EQ(t.transfer.ReaderState(), 0);
    EXPECT_FALSE(t.terminal.receiver.receiveBusy);
    EXPECT_EQ(t.terminal.receiver.receiveLength, 0);
    EXPECT_EQ(t.terminal.receiver.receivePosition, 0);
    ASSERT_TRUE(t.peer.WaitUntilReceived(3));
    EXPECT_TRUE(t.doc.connected);
}

TEST(ConnectionTest, EmptyAddressShowsItsBoxAndMakesNoSocket) {
    ScriptedPeerView t;
    t.view.ConnectToHost("", t.peer.Port());
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "VostaTCP)IP address not defined.");
    EXPECT_EQ(t.boxes.shown[0].caption, "VostaTCP");
    EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::Ok);
    EXPECT_EQ(t.boxes.shown[0].icon, BoxIcon::Exclamation);
    ExpectIdle(t);
    EXPECT_FALSE(t.peer.WaitForConnection(1, 100));
}

class PortRefusedTest : public ::testing::TestWithParam<int> {};

TEST_P(PortRefusedTest, ShowsThePortBox) {
    ScriptedPeerView t;
    t.view.ConnectToHost("127.0.0.1", GetParam());
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "VostaTCP)Port number not defined.");
    EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::Ok);
    ExpectIdle(t);
}

// 0 and below are refused, and so is anything above 65535.
INSTANTIATE_TEST_SUITE_P(Ports, PortRefusedTest, ::testing::Values(0, -1, -65536, 65536, 65536 + 23, 1 << 30),
                         [](const auto& info) {
                             return CaseName(info.index,
                                             (info.param < 0 ? "minus" : "") + std::to_string(std::abs(info.param)));
                         });

TEST(ConnectionTest, RefusedConnectionAnsweredYesThenNoMakesTwoAttemptsThenIsIdle) {
    ScriptedPeerView t;
    RefusingPort refusing;
    t.boxes.answers = {BoxAnswer::Yes, BoxAnswer::No};
    t.view.ConnectToHost("127.0.0.1", refusing.Port());
    ASSERT_EQ(t.boxes.shown.size(), 2u);  // one prompt per failed attempt, nothing after No
    for (const auto& box : t.boxes.shown) {
        EXPECT_EQ(box.text, "VostaTCP)Connection failed. Retry ?");
        EXPECT_EQ(box.style, BoxStyle::YesNoQuestion);
        EXPECT_EQ(box.icon, BoxIcon::Question);
        EXPECT_EQ(box.caption, "VostaTCP");
    }
    ExpectIdle(t);
    EXPECT_EQ(t.window.directPaints, 0);
}

TEST(ConnectionTest, RetryAfterARefusalConnectsOnAFreshSocketWhenTheControllerHasComeUp) {
    ScriptedPeerView t;
    auto refusing = std::make_unique<RefusingPort>();
    const int port = refusing->Port();
    std::unique_ptr<ScriptedPeer> late;
    int failedFd = -1;
    // While the prompt is up, the controller starts listening on that port.
    t.boxes.whileShown = [&](const std::string&) {
        failedFd = t.view.socket ? t.view.socket->Fd() : -1;
        refusing.reset();
        late = std::make_unique<ScriptedPeer>(port);
    };
    t.boxes.answers = {BoxAnswer::Yes};
    t.view.ConnectToHost("127.0.0.1", port);
    ASSERT_TRUE(late && late->IsListening());
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_NE(failedFd, -1);  // the failed attempt's socket still existed during the prompt
    ASSERT_TRUE(late->WaitUntilReceived(3));
    EXPECT_EQ(late->Received(), "\xFF\xFB\x18"s);
    EXPECT_EQ(late->Connections(), 1);
    EXPECT_TRUE(t.doc.connected);
}

TEST(ConnectionTest, UnresolvableNameShowsTheRetryPrompt) {
    ScriptedPeerView t;
    t.boxes.answers = {BoxAnswer::No};
    t.view.ConnectToHost("no-such-controller.invalid", 23);
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, Text(t, -240));
    ExpectIdle(t);
}

TEST(ConnectionTest, AddressOfOneSpaceIsTriedAndFailsWithTheRetryPrompt) {
    ScriptedPeerView t;
    t.view.ConnectToHost(" ", t.peer.Port());
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, Text(t, -240));
    EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::YesNoQuestion);
    ExpectIdle(t);
}

TEST(ConnectionTest, SocketThatCannotBeCreatedShowsItsBox) {
    ScriptedPeerView t;
    // The same paths once with descriptors to spare: the sanitizers' type
    // checks need a pipe the first time they meet a type, which cannot be had
    // below.
    // (A box, a socket made, connected, closed, and dropped at the next connect.)
    t.view.ConnectToHost("", t.peer.Port());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(t.Connect());
        t.view.Disconnect();
        // The peer's side is closed too, so that no descriptor frees up below.
        ASSERT_TRUE(t.peer.WaitForTerminalClose());
    }
    t.boxes.shown.clear();

    // Use up every descriptor the process may have, so that socket() fails.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    const auto fill = [&held] {
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
            held.push_back(fd);
        }
    };
    fill();
    // A descriptor another thread (the peer, the sanitizers' runtime) lets go
    // of meanwhile is taken too, right before the attempt.
    t.peer.WaitUntilFlushed();
    fill();
    t.view.ConnectToHost("127.0.0.1", t.peer.Port());
    for (int fd : held) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "VostaTCP)Failed to create a socket.");
    EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::Ok);
    ExpectIdle(t);
}

TEST(ConnectionTest, ConnectWaitKeepsPumpingPaintEvents) {
    ScriptedPeerView t;
    // A listener whose one-place accept queue is taken: the next handshake is
    // dropped until the queue has room again and the client sends its SYN
    // once more (after about a second).
    LoopbackListener listener(0, 0);
    ASSERT_TRUE(listener.IsListening()) << listener.Problem();
    const LoopbackClient filler(listener.Port());

    int accepted = -1;
    t.window.onPump = [&](int pumps) {
        if (pumps == 5) accepted = listener.Accept(0, SOCK_CLOEXEC);  // room for the retried SYN
        if (pumps == 500) listener.Close();                           // ~10 s: give up, never hang
    };
    t.view.ConnectToHost("127.0.0.1", listener.Port());
    EXPECT_GE(t.window.pumps, 5);
    EXPECT_TRUE(t.doc.connected);
    EXPECT_TRUE(t.boxes.shown.empty());
    t.view.Disconnect();
    if (accepted >= 0) ::close(accepted);
}

// ---- The byte operations

TEST(ConnectionTest, ReceiveByteGivesSignedBytesAndNeverWaits) {
    ScriptedPeerView t;
    EXPECT_EQ(t.view.ReceiveByte(), -1);  // not connected
    ASSERT_TRUE(t.Connect());
    EXPECT_EQ(t.view.ReceiveByte(), -2);  // connected, nothing waiting
    t.peer.Send("\x3E\xC8"s);
    EXPECT_EQ(ReceiveByteWithin(t.view), 62);
    EXPECT_EQ(ReceiveByteWithin(t.view), -56);
    EXPECT_EQ(t.view.ReceiveByte(), -2);
    // Bytes taken so never reach the grid: the read notification finds nothing.
    t.loop.RunFor(50);
    EXPECT_EQ(t.RowText(0), "");
}

TEST(ConnectionTest, SendByteSendsTheLowByteOnlyWhileConnected) {
    ScriptedPeerView t;
    t.view.SendByte('x');
    EXPECT_EQ(t.view.SendBuffer(reinterpret_cast<const uint8_t*>("ab"), 2), -1);  // no socket
    ASSERT_TRUE(t.Connect());
    t.view.SendByte(0x141);
    EXPECT_EQ(t.view.SendBuffer(reinterpret_cast<const uint8_t*>("bc"), 2), 2);
    ASSERT_TRUE(t.peer.WaitUntilReceived(6));
    EXPECT_EQ(t.SentAfterOffer(), "Abc");
}

TEST(ConnectionTest, ReceivedBytesReachTheGridAndTheTerminalTypeRequestIsAnsweredOnTheSocket) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.peer.Send(
        "\xFF\xFA\x18\x01\xFF\xF0"
        "Welcome\r\n>"s);
    ASSERT_TRUE(t.RunUntil([&] { return t.RowText(1) == ">"; }));
    EXPECT_EQ(t.RowText(0), "Welcome");
    ASSERT_TRUE(t.peer.WaitUntilReceived(3 + 11));
    EXPECT_EQ(t.SentAfterOffer(), "\xFF\xFA\x18\x00VT100\xFF\xF0"s);
}

TEST(ConnectionTest, SendToAPeerThatClosesMidSendFailsWithoutASignalAndTheCloseFollows) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.peer.SetReading(false);
    t.window.onPump = [&](int pumps) {
        if (pumps == 3) t.peer.Close(/*reset=*/true);
    };
    const std::vector<uint8_t> big(64 * 1024 * 1024, 'x');  // more than the socket buffers hold
    EXPECT_EQ(t.view.SendBuffer(big.data(), static_cast<int>(big.size())), -1);
    EXPECT_GE(t.window.pumps, 3);  // the window was painted while the send waited
    t.window.onPump = nullptr;
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    EXPECT_EQ(t.RowText(1), "VostaTCP)Communication error.");
    ExpectIdle(t);
}

// ---- Passes per notification

// Bytes left in the terminal's socket receive queue.
int WaitingInSocket(ScriptedPeerView& t) {
    int waiting = -1;
    ::ioctl(t.view.socket->Fd(), FIONREAD, &waiting);
    return waiting;
}

struct PassesCase {
    const char* label;
    int passes;
    int sent;
    int left;  // after one notification
};

class PassesPerNotificationTest : public ::testing::TestWithParam<PassesCase> {};

// One read notification runs passes of one buffer each while bytes wait, up
// to the terminal's number of them; the tools' one pass reads one buffer.
TEST_P(PassesPerNotificationTest, OneNotificationReadsBufferAfterBufferUpToItsPasses) {
    const PassesCase& c = GetParam();
    ScriptedPeerView t;
    t.view.passesPerNotification = c.passes;
    ASSERT_TRUE(t.Connect());
    const int bigger = 1 << 20;
    ::setsockopt(t.view.socket->Fd(), SOL_SOCKET, SO_RCVBUF, &bigger, sizeof bigger);
    std::string lines;
    while (static_cast<int>(lines.size()) < c.sent) lines += "MOTOR ON  AXIS 1 2 3 4 5 6 ... ready\r\n";
    lines.resize(static_cast<size_t>(c.sent));
    t.peer.Send(lines);
    ASSERT_TRUE(t.peer.WaitUntilFlushed());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (WaitingInSocket(t) < c.sent && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(WaitingInSocket(t), c.sent);
    t.view.socket->OnReadable();
    EXPECT_EQ(WaitingInSocket(t), c.left);
    EXPECT_TRUE(t.doc.connected);
}

INSTANTIATE_TEST_SUITE_P(Passes, PassesPerNotificationTest,
                         ::testing::Values(PassesCase{"one_pass_one_buffer", 1, 3 * 4096 + 100, 2 * 4096 + 100},
                                           PassesCase{"passes_until_drained", 16, 3 * 4096 + 100, 0},
                                           PassesCase{"no_more_than_its_passes", 16, 20 * 4096, 4 * 4096}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// ---- The controller closes

TEST(ConnectionTest, PeerCloseWritesTheTwoLinesOnceAndReturnsToIdle) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.peer.Send(
        "\x05\x02"
        "Bopen.as\x17"
        "hello\r\n>");  // a transfer file left open
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.File().IsOpen(); }));
    t.peer.Close();
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    EXPECT_EQ(t.RowText(0), "hello");
    EXPECT_EQ(t.RowText(1), ">");  // completed by the first CR LF
    EXPECT_EQ(t.RowText(2), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(3), "VostaTCP)Connection closed.");
    // The save it had begun has failed: said under the closing lines.
    EXPECT_EQ(t.RowText(4), "VostaTCP)Save failed: open.as unchanged, 0 bytes received in open.as.part.");
    EXPECT_EQ(t.doc.cursorRow, 5);
    EXPECT_EQ(t.doc.cursorCol, 0);
    EXPECT_EQ(t.HistoryText(1), ">");
    EXPECT_EQ(t.HistoryText(3), "VostaTCP)Connection closed.");
    EXPECT_FALSE(t.transfer.File().IsOpen());  // the transfer file is closed
    ExpectIdle(t);
    EXPECT_TRUE(t.boxes.shown.empty());

    t.loop.RunFor(100);  // exactly once
    EXPECT_EQ(t.RowText(5), "");
}

TEST(ConnectionTest, PeerCloseInJapaneseWritesTheJapaneseTexts) {
    ScriptedPeerView t;
    t.messages.currentLanguage = Language::Japanese;
    ASSERT_TRUE(t.Connect());
    t.peer.Close();
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    std::string error = Text(t, -100);
    error.resize(error.size() - 2);  // without its LF CR
    EXPECT_EQ(t.RowText(1), error);
    EXPECT_EQ(t.RowText(2), Text(t, -1198));
}

TEST(ConnectionTest, EveryByteBeforeTheCloseIsInterpretedBeforeTheClosingLines) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    std::string burst;
    for (int i = 0; i < 300; ++i) burst += "line " + std::to_string(i) + "\r\n";  // several 4096-byte bursts
    t.peer.Send(burst);
    t.peer.Close();
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    const int last = t.doc.visibleRows - 1;
    EXPECT_EQ(t.doc.cursorRow, last);
    EXPECT_EQ(t.RowText(last - 1), "VostaTCP)Connection closed.");
    EXPECT_EQ(t.RowText(last - 2), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(last - 3), "");  // the empty line the last CR LF began
    EXPECT_EQ(t.RowText(last - 4), "line 299");
    EXPECT_EQ(t.RowText(last - 5), "line 298");
}

TEST(ConnectionTest, PeerResetIsReportedLikeAClose) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.peer.Close(/*reset=*/true);
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    EXPECT_EQ(t.RowText(1), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(2), "VostaTCP)Connection closed.");
    ExpectIdle(t);
}

TEST(ConnectionTest, NotificationsInsideABoxOfARunningPassWaitUntilThePassHasEnded) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    // An ENQ whose packet is a protocol fault: its box opens in the middle of
    // the pass, and the box's modal loop keeps polling the socket.
    bool closedInsideTheBox = true;
    std::string rowInsideTheBox;
    t.boxes.whileShown = [&](const std::string&) {
        t.peer.Send("B\r\n");
        t.peer.Close();
        t.peer.WaitUntilFlushed();
        t.loop.RunFor(150);
        closedInsideTheBox = !t.doc.connected;
        rowInsideTheBox = t.RowText(0);
    };
    t.peer.Send("A\x05\x01");  // an ENQ followed by no STX: a protocol fault
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    EXPECT_FALSE(closedInsideTheBox);
    EXPECT_EQ(rowInsideTheBox, "A");  // no second pass began inside the first
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "(-510)VostaTCP)Communication error.\n\r");
    EXPECT_EQ(t.RowText(0), "AB");  // the bytes after the box, then the close
    EXPECT_EQ(t.RowText(2), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(3), "VostaTCP)Connection closed.");
}

TEST(ConnectionTest, ACloseInsideABoxOfARunningPassWaitsUntilThePassHasEnded) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    bool connectedInsideTheBox = false;
    t.boxes.whileShown = [&](const std::string&) {
        t.peer.Close();  // nothing is queued before the close
        t.peer.WaitUntilFlushed();
        t.loop.RunFor(150);  // the box's modal loop keeps polling the socket
        connectedInsideTheBox = t.doc.connected;
    };
    t.peer.Send("A\x05\x01");  // a protocol fault: its box opens in the middle of the pass
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));
    EXPECT_TRUE(connectedInsideTheBox);
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.RowText(0), "A");
    EXPECT_EQ(t.RowText(1), "VostaTCP)Communication error.");
    EXPECT_EQ(t.RowText(2), "VostaTCP)Connection closed.");
}

// ---- The operator disconnects

TEST(ConnectionTest, DisconnectEndsTheConnectionAndRepaints) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.peer.Send(
        "\x05\x02"
        "Bopen.as\x17");
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.File().IsOpen(); }));
    const int paints = t.window.directPaints;
    t.view.OnDisconnect();
    ExpectIdle(t);
    EXPECT_EQ(t.window.directPaints, paints + 1);
    EXPECT_FALSE(t.transfer.File().IsOpen());
    EXPECT_TRUE(t.peer.WaitForTerminalClose());
    EXPECT_EQ(t.RowText(1), "");  // no closing lines: the operator ended it

    t.view.Disconnect();  // nothing left to end
    ExpectIdle(t);
}

TEST(ConnectionTest, ConnectsAgainAfterADisconnect) {
    ScriptedPeerView t;
    ASSERT_TRUE(t.Connect());
    t.view.Disconnect();
    ASSERT_TRUE(t.peer.WaitForTerminalClose());
    t.view.ConnectToHost("127.0.0.1", t.peer.Port());
    ASSERT_TRUE(t.peer.WaitForConnection(2));
    ASSERT_TRUE(t.peer.WaitUntilReceived(6));
    EXPECT_EQ(t.peer.Received(), "\xFF\xFB\x18\xFF\xFB\x18"s);
    EXPECT_TRUE(t.doc.connected);
}

}  // namespace
}  // namespace vosta::test
