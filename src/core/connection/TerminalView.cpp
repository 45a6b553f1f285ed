#include "connection/TerminalView.h"

#include <algorithm>
#include <utility>

namespace vosta {

TerminalView::TerminalView(TerminalCore& terminal, WindowServices& window, const PlatformServices& platform,
                           TransferProtocol& transfer)
    : terminal_(terminal), window_(window), platform_(platform), transfer_(transfer) {}

TerminalView::~TerminalView() {
    platform_.timers.StopTimer(*this);
    socket.reset();
    closedSocket.reset();
}

BoxAnswer TerminalView::ShowBox(MessageCode code, BoxStyle style) {
    return terminal_.messages.ShowMessage(code, style);
}

// ---- Connecting

void TerminalView::OnConnect() {
    ResetConnectionState();
    ConnectCurrentHost();
}

void TerminalView::ResetConnectionState() {
    terminal_.receiver.ResetBurstState();
    terminal_.receiver.ForgetOptionAnswers();
    transfer_.ResetForConnection();
}

void TerminalView::ConnectCurrentHost() { ConnectToHost(hostAddress, hostPort); }

bool TerminalView::MakeSocket(bool boxes) {
    socket.reset();  // the socket of a failed attempt goes first
    closedSocket.reset();
    socket = std::make_unique<CommSocket>(platform_.sockets.NewSocket(), *this, window_, platform_.notifier,
                                          platform_.pause, passesPerNotification);
    socket->created = socket->Create();
    if (!socket->created) {
        if (boxes) ShowBox(kSocketNotCreated, BoxStyle::Ok);
        socket.reset();
        return false;
    }
    socket->SetKeepAlive(kDeadLinkLimits);
    // The waits of the socket are paced by its slices; a send gives up only
    // when nothing at all is taken for the stall limit.
    socket->SetSendStallLimit(platform_.steadyClock, kSendStallLimitMs);
    return true;
}

void TerminalView::ConnectToHost(const std::string& address, int port) {
    if (socket) return;  // a connection or an attempt exists: Connect is not enabled then
    if (address.empty()) {
        ShowBox(kNoIpAddress, BoxStyle::Ok);  // a text of spaces goes on
        return;
    }
    if (port <= 0 || port > 65535) {
        ShowBox(kNoPortNumber, BoxStyle::Ok);
        return;
    }
    if (AttemptConnection(address, port, true)) BeginSession(true);
}

bool TerminalView::ConnectQuietly() {
    if (socket) return false;
    if (peerAddress_.empty() || peerPort_ <= 0 || peerPort_ > 65535) return false;
    ResetConnectionState();
    if (!AttemptConnection(peerAddress_, peerPort_, false)) return false;
    BeginSession(false);
    return true;
}

bool TerminalView::AttemptConnection(const std::string& address, int port, bool boxes) {
    peerAddress_ = address;
    peerPort_ = port;
    bool connected = false;
    for (;;) {
        if (!MakeSocket(boxes)) break;  // each try on a fresh socket
        connecting_ = true;
        NotifyConnectionState();
        connected = socket->Connect(address.c_str(), port);
        connecting_ = false;
        if (connected || !boxes || ShowBox(kConnectFailedRetry, BoxStyle::YesNoQuestion) != BoxAnswer::Yes) break;
    }
    if (!connected) {
        socket.reset();
        NotifyConnectionState();
    }
    return connected;
}

void TerminalView::BeginSession(bool boxes) {
    terminal_.doc.connected = true;
    if (SendBuffer(kTerminalTypeOffer, sizeof kTerminalTypeOffer) != static_cast<int>(sizeof kTerminalTypeOffer) &&
        boxes) {
        ShowBox(kTerminalTypeOfferNotSent, BoxStyle::Ok);  // the connection stays up
    }
    // Notifications start here, so that none arrives inside the attempt, the
    // offer or its box; what the controller sent meanwhile raises one at once.
    if (socket) socket->StartNotifications();
    NotifyConnectionState();
    window_.RepaintNow();
}

void TerminalView::RemoveObserver(ConnectionObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void TerminalView::NotifyConnectionState() {
    for (ConnectionObserver* observer : observers_) observer->OnConnectionStateChanged();
}

// ---- Disconnecting

void TerminalView::OnDisconnect() { DisconnectAndRedraw(); }

void TerminalView::Disconnect() {
    platform_.timers.StopTimer(*this);
    watchingTransfer_ = false;
    transfer_.CloseTransferFileIfOpen();  // a save that is still open fails and is told
    if (socket) {
        socket->ShutdownSend();
        socket->Close();  // stops its notifications
        // Its own notification may be what called this: the object goes later.
        closedSocket = std::move(socket);
    }
    terminal_.doc.connected = false;
    NotifyConnectionState();
}

void TerminalView::DisconnectAndRedraw() {
    Disconnect();
    window_.RepaintNow();
}

void TerminalView::OnSocketClose() {
    LocalTextOutput& local = terminal_.local;
    local.PutLocalText("\r\n");
    local.PutLocalText(terminal_.messages.GetMessageText(kCommunicationError));
    local.PutLocalText(terminal_.messages.GetMessageText(kConnectionClosed));
    local.PutLocalText("\r\n");
    Disconnect();
    for (ConnectionObserver* observer : observers_) observer->OnConnectionLost();
}

bool TerminalView::OnUpdateConnect() const { return !terminal_.doc.connected; }
bool TerminalView::OnUpdateDisconnect() const { return terminal_.doc.connected; }

// ---- Bytes

void TerminalView::SendByte(int c) {
    if (!terminal_.doc.connected || !socket) return;
    const uint8_t b = static_cast<uint8_t>(c & 0xFF);
    SendBuffer(&b, 1);  // a failure shows up as the close notification
}

int TerminalView::SendBuffer(const uint8_t* data, int length) {
    if (!socket) return -1;
    const int sent = socket->Send(data, length);
    if (sent != StreamSocket::kSendStalled) return sent;
    // The controller took nothing for the stall limit: the send fails as on
    // a broken connection, with its box. The closing lines and the close
    // follow now, or, inside a receive pass, once the pass has ended.
    ShowBox(kTerminalTypeNotSent, BoxStyle::Ok);
    if (!terminal_.receiver.receiveBusy) OnSocketClose();
    return -1;
}

int TerminalView::ReceiveByte() {
    if (!terminal_.doc.connected) return -1;
    uint8_t b = 0;
    if (!socket || socket->Receive(&b, 1) != 1) return -2;  // nothing waiting, failure, end of stream
    HeardFromController();
    return static_cast<int8_t>(b);
}

void TerminalView::PauseBetweenReads() { platform_.pause.Sleep(1); }

void TerminalView::ProcessReceive() {
    terminal_.receiver.ProcessReceive();
    if (socket && socket->SendStalled() && !terminal_.receiver.receiveBusy) {
        OnSocketClose();
        return;
    }
    WatchTransfer();
    if (terminal_.receiver.receiveBusy) return;  // a box of the running pass let this notification in
    for (ConnectionObserver* observer : observers_) observer->OnReceivePassEnded();
}

void TerminalView::WatchTransfer() {
    if (!transfer_.File().IsOpen()) {
        // Ended by its "E": nothing to look at.
        if (watchingTransfer_) platform_.timers.StopTimer(*this);
        watchingTransfer_ = false;
        return;
    }
    if (watchingTransfer_) return;
    watchingTransfer_ = true;
    platform_.timers.StartTimer(*this, kAbandonedTransferLimitMs);
}

void TerminalView::OnTimer() {
    watchingTransfer_ = false;
    if (!transfer_.File().IsOpen()) return;
    const long long now = platform_.steadyClock.Now();
    // Bytes (or the close) waiting unread, or a box of a receive pass open:
    // the terminal has not yet read what the controller sent.
    if (terminal_.receiver.receiveBusy || (socket && socket->Peek() != StreamSocket::Readable::Nothing)) {
        lastHeardMs_ = now;
    }
    const long long silent = now - lastHeardMs_;
    if (silent >= kAbandonedTransferLimitMs) {
        transfer_.CloseTransferFileIfOpen();  // a save fails and is told, a load is closed
        window_.RepaintNow();
        return;
    }
    watchingTransfer_ = true;
    platform_.timers.StartTimer(*this, static_cast<int>(kAbandonedTransferLimitMs - silent));
}

int TerminalView::ReceiveAvailable(uint8_t* buffer, int count) {
    if (!socket) return -1;
    const int n = socket->Receive(buffer, count);
    if (n > 0) HeardFromController();
    return n;
}

int TerminalView::SendRaw(const uint8_t* data, int count) { return SendBuffer(data, count); }

}  // namespace vosta
