#include "connection/VostaView.h"

namespace vosta {

CVostaView::CVostaView(TerminalCore& terminal, WindowServices& window, SecondsClock& clock,
                       SocketNotifier& notifier)
    : terminal_(terminal), window_(window), clock_(clock), notifier_(notifier) {
    terminal_.receiver.SetConnection(this);
    terminal_.receiver.SetTransferDirectory(TransferDirectory);
}

CVostaView::~CVostaView() {
    m_pSocket.reset();
    terminal_.doc.m_bConnected = 0;
    terminal_.receiver.SetConnection(nullptr);
    terminal_.receiver.SetTransferDirectory("");
}

void CVostaView::SetTransfer(TransferLink* transfer) {
    transfer_ = transfer;
    terminal_.receiver.SetTransfer(transfer);
}

BoxAnswer CVostaView::ShowBox(MessageCode code, BoxStyle style) {
    return ShowMessageBox(terminal_.messages.Boxes(), terminal_.messages.GetMessageText(code), style);
}

// ---- Connecting

void CVostaView::OnConnect() {
    ResetConnectionState();
    ConnectCurrentHost();
}

void CVostaView::ResetConnectionState() {
    terminal_.receiver.ResetBurstState();
    terminal_.receiver.ForgetOptionAnswers();
    if (transfer_) transfer_->ResetForConnection();
}

void CVostaView::ConnectCurrentHost() { ConnectToHost(m_strHostAddress, m_nHostPort); }

bool CVostaView::MakeSocket() {
    m_pSocket.reset();  // the socket of a failed attempt goes first
    m_pSocket = std::make_unique<CCommSocket>(this, window_, notifier_);
    m_pSocket->m_bCreated = m_pSocket->Create() ? 1 : 0;
    if (!m_pSocket->m_bCreated) {
        ShowBox(-230, BoxStyle::Ok);  // Failed to create a socket.
        m_pSocket.reset();
        return false;
    }
    m_pSocket->SetKeepAlive(2000);
    // The platform's blocking time-out of 2000 ms only paced its waits; the
    // waits of TcpClient are paced by its slices and never give up by time.
    return true;
}

void CVostaView::ConnectToHost(const std::string& address, int port) {
    if (m_pSocket) return;  // a connection or an attempt exists: Connect is not enabled then
    if (address.empty()) {
        ShowBox(-210, BoxStyle::Ok);  // IP address not defined. (A text of spaces goes on.)
        return;
    }
    if (port <= 0 || port > 65535) {
        ShowBox(-220, BoxStyle::Ok);  // Port number not defined.
        return;
    }
    if (!MakeSocket()) return;

    bool connected = m_pSocket->Connect(address.c_str(), port);
    while (!connected) {
        if (ShowBox(-240, BoxStyle::YesNoQuestion) != BoxAnswer::Yes) {  // Connection failed. Retry ?
            m_pSocket.reset();
            return;
        }
        if (!MakeSocket()) return;  // each retry on a fresh socket
        connected = m_pSocket->Connect(address.c_str(), port);
    }

    terminal_.doc.m_bConnected = 1;
    m_pSocket->SetNonBlocking();
    if (SendBuffer(kTerminalTypeOffer, sizeof kTerminalTypeOffer) != static_cast<int>(sizeof kTerminalTypeOffer)) {
        ShowBox(-250, BoxStyle::Ok);  // the connection stays up
    }
    // Notifications start here, so that none arrives inside the attempt, the
    // offer or its box; what the controller sent meanwhile raises one at once.
    if (m_pSocket) m_pSocket->StartNotifications();
    window_.RepaintNow();
}

// ---- Disconnecting

void CVostaView::OnDisconnect() { DisconnectAndRedraw(); }

void CVostaView::Disconnect() {
    if (transfer_) transfer_->CloseTransferFileIfOpen();
    if (m_pSocket) {
        m_pSocket->ShutdownSend();
        m_pSocket.reset();  // closes the socket and stops its notifications
    }
    terminal_.doc.m_bConnected = 0;
}

void CVostaView::DisconnectAndRedraw() {
    Disconnect();
    window_.RepaintNow();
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

void CVostaView::ProcessReceive() { terminal_.receiver.ProcessReceive(); }

int CVostaView::ReceiveAvailable(uint8_t* buffer, int count) {
    if (!m_pSocket) return -1;
    return m_pSocket->Receive(buffer, count);
}

int CVostaView::SendRaw(const uint8_t* data, int count) { return SendBuffer(data, count); }

}  // namespace vosta
