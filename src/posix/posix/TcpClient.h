#pragma once
// The connection's stream socket on POSIX sockets. The descriptor is
// non-blocking from creation on. The two calls that wait, Connect and Send,
// wait in slices of kWaitSliceMs and call the wait hook after each slice,
// through which the front end repaints the window (paint events only).
// A Send given a stall limit gives up when the kernel takes no byte for that
// long. Nothing here raises SIGPIPE.

#include <cstdint>
#include <functional>
#include <memory>

#include "os/StreamSocket.h"

namespace vosta {

class TcpClient : public StreamSocket {
public:
    static constexpr int kWaitSliceMs = 20;

    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient() override { Close(); }

    // Called after each slice of a waiting Connect or Send.
    void SetWaitHook(std::function<void()> hook) override { waitHook_ = std::move(hook); }

    // Off by default: small sends wait for the acknowledgement of the one
    // before (Nagle), so that a burst of keys goes out in few segments. On,
    // each send leaves at once (TCP_NODELAY), in more segments. Taken by the
    // next Create.
    void SetNoDelay(bool on) { noDelay_ = on; }

    // A non-blocking IPv4 stream socket, with TCP_NODELAY when SetNoDelay
    // asked for it (its result is not looked at). False when the system
    // refuses one.
    bool Create() override;
    // SO_KEEPALIVE on, TCP_KEEPIDLE, TCP_KEEPINTVL and TCP_KEEPCNT from the
    // limits, TCP_USER_TIMEOUT their unacknowledged time. The results are not looked at.
    void SetKeepAlive(const DeadLinkLimits& limits) override;
    void SetSendStallLimit(MillisecondClock& clock, int milliseconds) override {
        stallClock_ = &clock;
        stallLimitMs_ = milliseconds;
    }

    // A dotted IPv4 address (the forms inet_aton takes) or a host name, which
    // is resolved on a helper thread while the wait hook keeps running.
    // Returns only when the attempt has succeeded (true) or failed (false):
    // refused, unreachable, not resolved, or given up by the system.
    // An abandoned lookup (the wait hook threw) finishes on its own.
    bool Connect(const char* address, int port) override;

    // Returns count once every byte is handed to the kernel, -1 on failure
    // (no socket, peer gone, reset), kSendStalled when the kernel took no
    // byte for the stall limit. Never raises SIGPIPE.
    int Send(const uint8_t* data, int count) override;
    // Never waits: the number of bytes read (at most count), 0 at the end of
    // the stream, -1 when nothing is waiting, on failure or with no socket.
    int Receive(uint8_t* buffer, int count) override;
    Readable Peek() const override;

    void ShutdownSend() override;
    void Close() override;

    int Fd() const override { return fd_; }

    // Runs the wait hook once (a copy of it, so that it may replace itself).
    void CallWaitHook() const;

private:
    enum class WaitEnd { Writable, Failed, Stalled };
    // Waits for the descriptor to become writable, calling the wait hook.
    // A send's wait (with a stall limit set) gives up, Stalled, once the
    // limit has passed since lastProgress on the stall clock.
    WaitEnd WaitWritable(bool sendWait = false, long long lastProgress = 0);
    // The stall clock's reading; 0 without a stall limit.
    long long StallClockNow() const { return stallClock_ != nullptr ? stallClock_->Now() : 0; }

    int fd_ = -1;
    std::function<void()> waitHook_;
    MillisecondClock* stallClock_ = nullptr;
    int stallLimitMs_ = 0;
    bool noDelay_ = false;
};

class TcpSocketFactory : public SocketFactory {
public:
    std::unique_ptr<StreamSocket> NewSocket() override { return std::make_unique<TcpClient>(); }
};

}  // namespace vosta
