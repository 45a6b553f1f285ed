#pragma once
// The socket of one connection (or one connection attempt) of the terminal
// view: a stream socket whose read and close notifications, delivered by a
// SocketNotifier on the user-interface thread, reach OnReceive and OnClose,
// which report them to the socket's owner.

#include <cstdint>
#include <memory>

#include "os/Pause.h"
#include "os/SocketNotifier.h"
#include "os/StreamSocket.h"
#include "terminal/WindowServices.h"

namespace vosta {

// What a connection's socket reports to its owner.
class SocketEvents {
public:
    virtual ~SocketEvents() = default;
    // Data waits: one receive pass.
    virtual void OnSocketReceive() = 0;
    // The controller closed the connection, or it broke. The owner may close
    // the socket from here, but must keep the object until this call returns.
    virtual void OnSocketClose() = 0;
};

class CommSocket : public ReadableHandler {
public:
    // Waits of Connect and Send pump the window's paint events.
    // passes: the receive passes one notification may run (OnReceive).
    CommSocket(std::unique_ptr<StreamSocket> socket, SocketEvents& events, WindowServices& window,
               SocketNotifier& notifier, Pause& pause, int passes = 1);
    ~CommSocket() override {
        if (destroyed_) *destroyed_ = true;
        Close();
    }
    CommSocket(const CommSocket&) = delete;
    CommSocket& operator=(const CommSocket&) = delete;

    bool Create() { return socket_->Create(); }
    void SetKeepAlive(const DeadLinkLimits& limits) { socket_->SetKeepAlive(limits); }
    void SetSendStallLimit(MillisecondClock& clock, int milliseconds) {
        socket_->SetSendStallLimit(clock, milliseconds);
    }
    bool Connect(const char* address, int port) { return socket_->Connect(address, port); }
    // The socket's Send. Once one has stalled (StreamSocket::kSendStalled),
    // the link counts as broken: its notifications stop and every later
    // send fails at once (-1) instead of waiting again.
    int Send(const uint8_t* data, int count);
    bool SendStalled() const { return sendStalled_; }
    int Receive(uint8_t* buffer, int count) { return socket_->Receive(buffer, count); }
    // What waits to be read, without taking it; never waits itself.
    StreamSocket::Readable Peek() const { return socket_->Peek(); }
    void ShutdownSend() { socket_->ShutdownSend(); }
    int Fd() const { return socket_->Fd(); }
    // Stops the notifications, then closes the socket. The object itself may
    // live on until its owner drops it.
    void Close();

    // Connected: from now on read and close notifications arrive.
    void StartNotifications();

    // The notifier's entry point: data waiting goes to OnReceive, an end of
    // stream or a broken connection to OnClose, once; nothing waiting
    // (ReceiveByte took it) is ignored.
    void OnReadable() override;

    // Yields once, then the owner's receive pass reads and interprets one
    // burst; while more waits, further passes follow the same way, up to
    // the passes given, before the event loop has its turn again. The
    // window's kPassesPerNotification make a flood cost one look at every
    // other descriptor per 64 KiB, not per buffer, and still leave the loop
    // to the keys and the other tabs soon.
    virtual void OnReceive();
    static constexpr int kPassesPerNotification = 16;
    // Tells the owner, which writes the closing lines and disconnects.
    virtual void OnClose();

    bool created = false;

private:
    void StopNotifications();

    std::unique_ptr<StreamSocket> socket_;
    SocketEvents& events_;
    SocketNotifier& notifier_;
    Pause& pause_;
    int passes_ = 1;
    int watchedFd_ = -1;              // the descriptor the notifier watches, or -1
    bool sendStalled_ = false;        // a send gave up: the link counts as broken
    bool inReceive_ = false;          // a receive pass of this socket is running
    bool notificationsHeld_ = false;  // held back while that pass runs
    bool* destroyed_ = nullptr;       // set while OnReceive runs: told when the owner drops this socket
};

}  // namespace vosta
