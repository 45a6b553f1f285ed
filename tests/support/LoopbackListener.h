#pragma once
// The controller's end of a real TCP connection on 127.0.0.1, for the tests
// and benches that serve a connection themselves: a listener at a port of
// its own (an ephemeral one by default), and a port that refuses.

#include <string>

namespace vosta::test {

// The listening socket is non-blocking (for a poll loop of its own), closed
// on exec, and reuses its address, so that a listener can come back on the
// port of one that was closed while its connections were still ending.
class LoopbackListener {
public:
    // Listens on 127.0.0.1 at port (0: an ephemeral one) with room for
    // backlog connections not yet accepted, as listen(2) counts them.
    explicit LoopbackListener(int port = 0, int backlog = 16);
    ~LoopbackListener() { Close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool IsListening() const { return fd_ >= 0; }
    int Port() const { return port_; }  // 0 when it never listened
    int Fd() const { return fd_; }
    // What went wrong last (listening or accepting), for a failure message.
    const std::string& Problem() const { return problem_; }

    // The next connection, waiting at most timeoutMs for it; -1 when none
    // came. flags: accept4(2)'s, for the accepted socket.
    int Accept(int timeoutMs, int flags);
    void Close();

private:
    int fd_ = -1;
    int port_ = 0;
    std::string problem_;
};

// A port on 127.0.0.1 that refuses connections: bound for as long as this
// object lives, so that nothing else takes it, but never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace vosta::test
