#pragma once
// A TCP client on POSIX sockets, doing what the connection Part relies on of
// the platform's stream socket: create, keep-alive, connect by dotted IPv4
// address or host name, a send that hands every byte to the kernel, a receive
// that never waits, shutdown of the sending side, close.
//
// The descriptor is non-blocking from creation on. The two calls that wait,
// Connect and Send, wait in slices of kWaitSliceMs and call the wait hook
// after each slice, through which the front end repaints the window (paint
// events only). Nothing here raises SIGPIPE.

#include <cstdint>
#include <functional>

namespace vosta {

class TcpClient {
public:
    // What a descriptor that polled readable holds.
    enum class Readable { Data, Nothing, Closed };

    static constexpr int kWaitSliceMs = 20;

    TcpClient() = default;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    virtual ~TcpClient() { Close(); }

    // Called after each slice of a waiting Connect or Send.
    void SetWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

    // A non-blocking IPv4 stream socket. False when the system refuses one.
    bool Create();
    // SO_KEEPALIVE on (any nonzero value means on). The result is not looked at.
    void SetKeepAlive(int value);
    // The descriptor is non-blocking already; switching it again is harmless.
    void SetNonBlocking();

    // A dotted IPv4 address (the forms inet_aton takes) or a host name, which
    // is resolved on a helper thread while the wait hook keeps running.
    // Returns only when the attempt has succeeded (true) or failed (false):
    // refused, unreachable, not resolved, or given up by the system.
    bool Connect(const char* address, int port);

    // Returns count once every byte is handed to the kernel, -1 on failure
    // (no socket, peer gone, reset). Never raises SIGPIPE.
    int Send(const uint8_t* data, int count);
    // Never waits: the number of bytes read (at most count), 0 at the end of
    // the stream, -1 when nothing is waiting, on failure or with no socket.
    int Receive(uint8_t* buffer, int count);
    // Looks at what a readable descriptor holds without taking it.
    Readable Peek() const;

    void ShutdownSend();
    void Close();

    int Fd() const { return fd_; }
    bool IsCreated() const { return fd_ >= 0; }

private:
    // Waits for the descriptor to become writable, pumping; false on failure.
    bool WaitWritable();
    void Pump() {
        if (waitHook_) waitHook_();
    }

    int fd_ = -1;
    std::function<void()> waitHook_;
};

}  // namespace vosta
