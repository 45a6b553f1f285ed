#pragma once
// The stream socket of one connection, as the terminal needs it: create,
// keep-alive, connect by dotted IPv4 address or host name, a send that hands
// every byte on, a receive that never waits, shutdown of the sending side.
//
// The two calls that wait, Connect and Send, call the wait hook again and
// again while they wait; through it the front end repaints the window.

#include <cstdint>
#include <functional>
#include <memory>

#include "os/MillisecondClock.h"

namespace vosta {

// How soon a connection that has gone silent counts as dead: keep-alive
// probes after idleSeconds without traffic, then every intervalSeconds, and
// the connection given up after `probes` of them unanswered; sent data left
// unacknowledged for unacknowledgedMs gives it up too.
struct DeadLinkLimits {
    int idleSeconds;
    int intervalSeconds;
    int probes;
    int unacknowledgedMs;
};

class StreamSocket {
public:
    // What a socket that polled readable holds.
    enum class Readable { Data, Nothing, Closed };

    virtual ~StreamSocket() = default;

    virtual void SetWaitHook(std::function<void()> hook) = 0;
    // False when the system refuses a socket.
    virtual bool Create() = 0;
    // Keep-alive on, with these limits. The result is not looked at.
    virtual void SetKeepAlive(const DeadLinkLimits& limits) = 0;
    // From now on a Send that can hand on no byte for `milliseconds` of the
    // clock gives up with kSendStalled. Without it a Send waits as long as it takes.
    virtual void SetSendStallLimit(MillisecondClock& clock, int milliseconds) = 0;
    // Returns only when the attempt has succeeded or failed: refused,
    // unreachable, not resolved, or given up by the system.
    virtual bool Connect(const char* address, int port) = 0;
    // count once every byte is handed on, -1 on failure (no socket, peer
    // gone), kSendStalled once the stall limit passed with no byte handed on.
    virtual int Send(const uint8_t* data, int count) = 0;
    static constexpr int kSendStalled = -2;
    // Never waits: the number read (at most count), 0 at the end of the
    // stream, -1 when nothing is waiting, on failure or with no socket.
    virtual int Receive(uint8_t* buffer, int count) = 0;
    // What a readable socket holds, without taking it.
    virtual Readable Peek() const = 0;
    virtual void ShutdownSend() = 0;
    virtual void Close() = 0;
    // The descriptor a socket notifier watches; -1 when there is none.
    virtual int Fd() const = 0;
};

// Makes the sockets of the connections, a fresh one per attempt.
class SocketFactory {
public:
    virtual ~SocketFactory() = default;
    virtual std::unique_ptr<StreamSocket> NewSocket() = 0;
};

}  // namespace vosta
