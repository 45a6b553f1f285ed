#include "connection/VostaView.h"

#include <utility>

namespace vosta {

CVostaView::CVostaView(TerminalCore& terminal, WindowServices& window, const PlatformServices& platform,
                       TransferLink& transfer)
    : terminal_(terminal), window_(window), platform_(platform), transfer_(transfer) {}

CVostaView::~CVostaView() {
    m_pSocket.reset();
    m_pClosedSocket.reset();
}

BoxAnswer CVostaView::ShowBox(MessageCode code, BoxStyle style) { return terminal_.messages.ShowMessage(code, style); }

// ---- Connecting

void CVostaView::OnConnect() {
    ResetConnectionState();
    ConnectCurrentHost();
}

void CVostaView::ResetConnectionState() {
    terminal_.receiver.ResetBurstState();
    terminal_.receiver.ForgetOptionAnswers();
    transfer_.ResetForConnection();
}

void CVostaView::ConnectCurrentHost() { ConnectToHost(m_strHostAddress, m_nHostPort); }

bool CVostaView::MakeSocket() {
    m_pSocket.reset();  // the socket of a failed attempt goes first
    m_pClosedSocket.reset();
    m_pSocket = std::make_unique<CCommSocket>(platform_.sockets.NewSocket(), *this, window_, platform_.notifier,
                                              platform_.pause);
    m_pSocket->m_bCreated = m_pSocket->Create() ? 1 : 0;
    if (!m_pSocket->m_bCreated) {
        ShowBox(kSocketNotCreated, BoxStyle::Ok);
        m_pSocket.reset();
        return false;
    }
    m_pSocket->SetKeepAlive(2000);
    // The platform's blocking time-out of 2000 ms only paced its waits; the
    // waits of the socket are paced by its slices and never give up by time.
    return true;
}

void CVostaView::ConnectToHost(const std::string& address, int port) {
    if (m_pSocket) return;  // a connection or an attempt exists: Connect is not enabled then
    if (address.empty()) {
        ShowBox(kNoIpAddress, BoxStyle::Ok);  // a text of spaces goes on
        return;
    }
    if (port <= 0 || port > 65535) {
        ShowBox(kNoPortNumber, BoxStyle::Ok);
        return;
    }
    if (!MakeSocket()) return;

    bool connected = m_pSocket->Connect(address.c_str(), port);
    while (!connected) {
        if (ShowBox(kConnectFailedRetry, BoxStyle::YesNoQuestion) != BoxAnswer::Yes) {
            m_pSocket.reset();
            return;
        }
        if (!MakeSocket()) return;  // each retry on a fresh socket
        connected = m_pSocket->Connect(address.c_str(), port);
    }

    terminal_.doc.m_bConnected = 1;
    // The socket is non-blocking from its creation on: nothing to switch here.
    if (SendBuffer(kTerminalTypeOffer, sizeof kTerminalTypeOffer) != static_cast<int>(sizeof kTerminalTypeOffer)) {
        ShowBox(kTerminalTypeOfferNotSent, BoxStyle::Ok);  // the connection stays up
    }
    // Notifications start here, so that none arrives inside the attempt, the
    // offer or its box; what the controller sent meanwhile raises one at once.
    if (m_pSocket) m_pSocket->StartNotifications();
    window_.RepaintNow();
}

// ---- Disconnecting

void CVostaView::OnDisconnect() { DisconnectAndRedraw(); }

void CVostaView::Disconnect() {
    transfer_.CloseTransferFileIfOpen();
    if (m_pSocket) {
        m_pSocket->ShutdownSend();
        m_pSocket->Close();  // stops its notifications
        // Its own notification may be what called this: the object goes later.
        m_pClosedSocket = std::move(m_pSocket);
    }
    terminal_.doc.m_bConnected = 0;
}

void CVostaView::DisconnectAndRedraw() {
    Disconnect();
    window_.RepaintNow();
}

void CVostaView::OnSocketClose() {
    LocalTextOutput& local = terminal_.local;
    local.PutLocalText("\r\n");
    local.PutLocalText(terminal_.messages.GetMessageText(kCommunicationError));
    local.PutLocalText(terminal_.messages.GetMessageText(kConnectionClosed));
    local.PutLocalText("\r\n");
    Disconnect();
}

bool CVostaView::OnUpdateConnect() const { return terminal_.doc.m_bConnected != 1; }
bool CVostaView::OnUpdateDisconnect() const { return terminal_.doc.m_bConnected == 1; }

// ---- Bytes

void CVostaView::SendByte(int c) {
    if (!terminal_.doc.m_bConnected || !m_pSocket) return;
    const uint8_t b = static_cast<uint8_t>(c & 0xFF);
    m_pSocket->Send(&b, 1);  // a failure shows up as the close notification
}

int CVostaView::SendBuffer(const uint8_t* data, int length) {
    if (!m_pSocket) return -1;
    return m_pSocket->Send(data, length);
}

int CVostaView::ReceiveByte() {
    if (!terminal_.doc.m_bConnected) return -1;
    uint8_t b = 0;
    if (!m_pSocket || m_pSocket->Receive(&b, 1) != 1) return -2;  // nothing waiting, failure, end of stream
    return static_cast<int8_t>(b);
}

void CVostaView::PauseBetweenReads() { platform_.pause.Sleep(1); }

void CVostaView::ProcessReceive() { terminal_.receiver.ProcessReceive(); }

int CVostaView::ReceiveAvailable(uint8_t* buffer, int count) {
    if (!m_pSocket) return -1;
    return m_pSocket->Receive(buffer, count);
}

int CVostaView::SendRaw(const uint8_t* data, int count) { return SendBuffer(data, count); }

}  // namespace vosta
