#pragma once
// The terminal view's core, free of any window system: the connection to the
// controller, the keyboard input (KeyboardInput.cpp) and the transfer
// directory of the command interception. The front
// end forwards its menu commands, key events and socket notifications here.

#include <cstdint>
#include <memory>
#include <string>

#include "connection/CommSocket.h"
#include "connection/ControllerIo.h"
#include "connection/SocketNotifier.h"
#include "clock/SecondsClock.h"
#include "messages/MessageBox.h"
#include "messages/MessageTable.h"
#include "terminal/TerminalCore.h"
#include "terminal/TerminalLinks.h"
#include "terminal/WindowServices.h"

namespace vosta {

// IAC WILL TERMINAL-TYPE, sent right after connecting.
inline constexpr uint8_t kTerminalTypeOffer[3] = {0xFF, 0xFB, 0x18};

class CVostaView : public ConnectionLink, public ControllerIo {
public:
    // Wires itself to the receive interpreter as its connection and hands it
    // TransferDirectory.
    CVostaView(TerminalCore& terminal, WindowServices& window, SecondsClock& clock, SocketNotifier& notifier);
    // Drops a socket that is still there (no repaint, no settings: the exit
    // path of the application calls DisconnectAndRedraw first).
    ~CVostaView() override;
    CVostaView(const CVostaView&) = delete;
    CVostaView& operator=(const CVostaView&) = delete;

    // The transfer protocol: handed to the receive interpreter, reset before
    // each connection, its file closed at Disconnect.
    void SetTransfer(TransferLink* transfer);

    // ---- connection
    // Com > Connect (command 32773): ResetConnectionState, ConnectCurrentHost.
    void OnConnect();
    // The reset before each connection, also performed by Sel Connect:
    // ReceiveBusy, ReceiveLength, ReceivePosition, the Telnet option answers
    // given, and the reader state, end-of-file flag, first error and
    // direction of the transfer.
    void ResetConnectionState();
    // Opens the connection: the -210/-220/-230 boxes, the -240 retry prompt
    // (a fresh socket per retry), the terminal-type offer, a repaint. A port
    // above 65535 is refused like a port of 0.
    void ConnectToHost(const std::string& address, int port);
    void ConnectCurrentHost();
    // Com > Disconnect (command 32774).
    void OnDisconnect();
    void Disconnect();
    void DisconnectAndRedraw();
    // Whether the menu items are enabled (Sel Connect uses OnUpdateConnect).
    bool OnUpdateConnect() const;
    bool OnUpdateDisconnect() const;

    // ControllerIo: the byte operations of the other Parts.
    void SendByte(int c) override;
    int SendBuffer(const uint8_t* data, int length) override;
    int ReceiveByte() override;

    // The receive pump of the interpreter, called by CCommSocket::OnReceive.
    void ProcessReceive();

    // ConnectionLink: the socket as the receive interpreter uses it.
    int ReceiveAvailable(uint8_t* buffer, int count) override;
    int SendRaw(const uint8_t* data, int count) override;

    // ---- keyboard (KeyboardInput.cpp)
    // nChar: a platform-neutral key code (VirtualKeys.h for the arrows).
    void OnKeyDown(int nChar, int nRepCnt, int nFlags);
    // nChar: the character code; its low byte is sent. Enter (0x0D) runs the
    // command interception on the cursor row from column 1.
    void OnChar(int nChar, int nRepCnt, int nFlags);

    TerminalCore& Terminal() { return terminal_; }
    WindowServices& Window() { return window_; }

    // The current host (settings keys "IPAddress", "IPName", "PortNo").
    std::string m_strHostAddress = "111.111.111.111";
    std::string m_strHostName = "IPNAME";
    int m_nHostPort = 23;
    // The socket of the connection or of the attempt in progress; null when none.
    std::unique_ptr<CCommSocket> m_pSocket;
    // The directory of the last intercepted file command, NUL-terminated.
    char TransferDirectory[256] = {};

private:
    // Steps 3 and 4 of ConnectToHost on a new socket object; false (after the
    // -230 box, with m_pSocket null) when the platform socket is refused.
    bool MakeSocket();
    BoxAnswer ShowBox(MessageCode code, BoxStyle style);

    TerminalCore& terminal_;
    WindowServices& window_;
    SecondsClock& clock_;
    SocketNotifier& notifier_;
    TransferLink* transfer_ = nullptr;
};

}  // namespace vosta
