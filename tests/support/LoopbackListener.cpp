/*
 * Makes TCP sockets on the loopback address, one kind that listens and one that is only bound.
 * Both classes go through BindLoopback, which reports a failure as -1 and a text; the listener
 * keeps the text for its caller, while the refusing port throws it. A descriptor of -1 stands for
 * closed or never opened, and the methods that use one test for it first.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace vosta::test {
namespace {

// A stream socket bound to 127.0.0.1 at port (0: an ephemeral one), or -1
// with the reason in problem.
int BindLoopback(int port, int& boundPort, std::string& problem) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof at;
    // getsockname overwrites at with the address actually bound, so after a request for port 0 the
    // port the kernel picked is in sin_port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        problem = "cannot bind 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(at.sin_port);
    return fd;
}

}  // namespace

LoopbackListener::LoopbackListener(int port, int backlog) {
    int bound = 0;
    fd_ = BindLoopback(port, bound, problem_);
    if (fd_ < 0) return;
    if (::listen(fd_, backlog) != 0) {
        problem_ = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        Close();
        return;
    }
    port_ = bound;
}

int LoopbackListener::Accept(int timeoutMs, int flags) {
    if (fd_ < 0) return -1;
    pollfd ready{fd_, POLLIN, 0};
    // poll returns 0 on a time-out and -1 on an error, and both end here. With timeoutMs 0 it only
    // looks, which suits a caller that has already polled Fd() itself.
    if (::poll(&ready, 1, timeoutMs) != 1) {
        problem_ = "no connection to accept within " + std::to_string(timeoutMs) + " ms";
        return -1;
    }
    const int connection = ::accept4(fd_, nullptr, nullptr, flags);
    if (connection < 0) problem_ = std::string("accept: ") + std::strerror(errno);
    return connection;
}

void LoopbackListener::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Lets the destructor run after an explicit Close without closing a descriptor number that may
    // since belong to something else.
    fd_ = -1;
}

RefusingPort::RefusingPort() {
    std::string problem;
    fd_ = BindLoopback(0, port_, problem);
    if (fd_ < 0) throw std::runtime_error("RefusingPort: " + problem);
}

RefusingPort::~RefusingPort() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace vosta::test
