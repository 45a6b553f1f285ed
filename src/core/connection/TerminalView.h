#pragma once
// The terminal view's core, free of any window system: the connection to the
// controller and the keyboard input (KeyboardInput.cpp), which hands the
// command interception's directory to the transfer protocol. The front
// end forwards its menu commands, key events and socket notifications here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "connection/CommSocket.h"
#include "connection/ConnectionObserver.h"
#include "connection/VirtualKeys.h"
#include "messages/MessageBox.h"
#include "messages/MessageCodes.h"
#include "messages/MessageTable.h"
#include "os/PlatformServices.h"
#include "os/Timers.h"
#include "terminal/TerminalCore.h"
#include "terminal/TerminalLinks.h"
#include "terminal/WindowServices.h"
#include "text/ControlBytes.h"
#include "transfer/CommandInterception.h"
#include "transfer/ControllerIo.h"
#include "transfer/TransferProtocol.h"

namespace vosta {

// IAC WILL TERMINAL-TYPE, sent right after connecting.
inline constexpr uint8_t kTerminalTypeOffer[3] = {kTelnetIac, kTelnetWill, kTelnetOptionTerminalType};

// A dead link shows its closing lines within 30 s: keep-alive probes after
// 10 s of silence, every 5 s, 3 of them; data or probes unanswered for 20 s
// give the link up.
inline constexpr DeadLinkLimits kDeadLinkLimits{10, 5, 3, 20000};
// A send to which the controller takes no byte for this long fails like one
// on a broken connection, so that a peer that stops reading cannot hold the window.
inline constexpr int kSendStallLimitMs = 15000;
// A transfer file open while the controller sends no byte for this long is
// a transfer the controller has given up: it ends as at a disconnect.
inline constexpr int kAbandonedTransferLimitMs = 60000;

class TerminalView : public ConnectionLink, public ControllerIo, public SocketEvents, public TimerHandler {
public:
    // terminal: the emulation whose receive interpreter has this view as its
    // connection. transfer: reset before each connection, its file closed at
    // Disconnect, its directory set at each Enter. Nothing of either is used
    // while the view is constructed.
    TerminalView(TerminalCore& terminal, WindowServices& window, const PlatformServices& platform,
                 TransferProtocol& transfer);
    // Drops a socket that is still there (no repaint, no settings: the exit
    // path of the application calls DisconnectAndRedraw first).
    ~TerminalView() override;
    TerminalView(const TerminalView&) = delete;
    TerminalView& operator=(const TerminalView&) = delete;

    // ---- connection
    // Com > Connect (command 32773): ResetConnectionState, ConnectCurrentHost.
    void OnConnect();
    // The reset before each connection, also performed by Sel Connect:
    // receiveBusy, receiveLength, receivePosition, the Telnet option answers
    // given, and the reader state, end-of-file flag, first error and
    // direction of the transfer.
    void ResetConnectionState();
    // Opens the connection: the no-address, no-port and socket boxes, the retry prompt
    // (a fresh socket per retry), the terminal-type offer, a repaint. A port
    // above 65535 is refused like a port of 0.
    void ConnectToHost(const std::string& address, int port);
    void ConnectCurrentHost();
    // One attempt at the address and port of the last connection, as the
    // automatic reconnection makes it: the reset of ResetConnectionState
    // first, then no box at all (no retry prompt, no socket or offer
    // failure). True when connected; the caller decides what follows.
    bool ConnectQuietly();
    // The address and port of the connection, of the attempt in progress or
    // of the last one made; empty and 0 before any.
    const std::string& PeerAddress() const { return peerAddress_; }
    int PeerPort() const { return peerPort_; }
    // A connection attempt is waiting for its result.
    bool Connecting() const { return connecting_; }

    // ---- those who follow the connection (ConnectionObserver)
    void AddObserver(ConnectionObserver& observer) { observers_.push_back(&observer); }
    void RemoveObserver(ConnectionObserver& observer);
    // Tells each of them that the state changed; the automatic reconnection
    // calls it for its own changes too.
    void NotifyConnectionState();
    // Com > Disconnect (command 32774).
    void OnDisconnect();
    void Disconnect();
    void DisconnectAndRedraw();
    // Whether the menu items are enabled (Sel Connect uses OnUpdateConnect).
    bool OnUpdateConnect() const;
    bool OnUpdateDisconnect() const;

    // ControllerIo: the byte operations of the interception and the exit probe.
    void SendByte(int c) override;
    int SendBuffer(const uint8_t* data, int length) override;
    int ReceiveByte() override;
    void PauseBetweenReads() override;

    // The receive pump of the interpreter. A connection whose send stalled in
    // the pass is closed after it, as a broken one's close notification does;
    // otherwise the observers are told that the pass has ended.
    void ProcessReceive();

    // SocketEvents: a burst waits; the controller closed (the two closing
    // lines, then Disconnect, which keeps the socket object until the next
    // connection or the view's end, since its notification is still running).
    void OnSocketReceive() override { ProcessReceive(); }
    void OnSocketClose() override;

    // ConnectionLink: the socket as the receive interpreter uses it.
    int ReceiveAvailable(uint8_t* buffer, int count) override;
    int SendRaw(const uint8_t* data, int count) override;

    // ---- keyboard (KeyboardInput.cpp)
    // key: a platform-neutral key code; only the arrows send.
    void OnKeyDown(VirtualKey key);
    // character: its low byte is sent. Enter (CR) runs the command
    // interception on the cursor row from column 1.
    void OnChar(int character);
    // A typed character that has no code page 932 form: nothing can be sent
    // for it, so a beep while connected; while not connected, nothing, as
    // for every character.
    void OnUnrepresentableChar();

    // TimerHandler: the look at an open transfer file whether the controller
    // has been silent for kAbandonedTransferLimitMs.
    void OnTimer() override;

    TerminalCore& Terminal() { return terminal_; }
    WindowServices& Window() { return window_; }

    // The current host (the settings keys kHostAddressKey, kHostNameKey, kHostPortKey).
    std::string hostAddress = "111.111.111.111";
    std::string hostName = "IPNAME";
    int hostPort = 23;
    // Receive passes one read notification may run while bytes wait (each
    // of one buffer, as always). One for the tools and the tests, which
    // look at the terminal between notifications; the window takes more
    // (CommSocket::kPassesPerNotification), so that a flood does not go
    // back to the event loop, and through every tab's descriptor, per buffer.
    int passesPerNotification = 1;
    // The socket of the connection or of the attempt in progress; null when none.
    std::unique_ptr<CommSocket> socket;
    // A closed socket whose notification may still be on the stack.
    std::unique_ptr<CommSocket> closedSocket;

private:
    // A new socket object with keep-alive and the send's stall limit; false
    // (after the socket-creation box when boxes is set, with socket null)
    // when the system refuses a socket.
    bool MakeSocket(bool boxes = true);
    // Connects a fresh socket to address and port. With boxes, a failure
    // asks whether to retry (each retry on a fresh socket); without, one try.
    // False (socket null) when no connection was made.
    bool AttemptConnection(const std::string& address, int port, bool boxes);
    // The connection made: the connected flag, the terminal-type offer (its
    // failure box only with boxes), notifications, a repaint.
    void BeginSession(bool boxes);
    BoxAnswer ShowBox(MessageCode code, BoxStyle style);
    // A byte came from the controller: an open transfer's silence starts again.
    void HeardFromController() { lastHeardMs_ = platform_.steadyClock.Now(); }
    // After a receive pass: a transfer file the pass opened is watched from now.
    void WatchTransfer();

    TerminalCore& terminal_;
    WindowServices& window_;
    PlatformServices platform_;
    TransferProtocol& transfer_;
    std::vector<ConnectionObserver*> observers_;
    std::string peerAddress_;
    int peerPort_ = 0;
    bool connecting_ = false;
    long long lastHeardMs_ = 0;      // when the controller's last byte was read
    bool watchingTransfer_ = false;  // the look at the open transfer file is due
};

}  // namespace vosta
