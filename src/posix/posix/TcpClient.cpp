#include "posix/TcpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace vosta {
namespace {

// A host name lookup on a helper thread, so that the waiting thread can keep
// calling the wait hook. getaddrinfo gives up by the resolver's own limits.
// The thread is detached and shares its state, so that a wait hook that throws
// leaves nothing behind that must be joined: an abandoned lookup just ends.
bool ResolveHostName(const char* name, in_addr& address, const TcpClient& client) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        bool found = false;
        in_addr address{};
        std::string host;
    };
    auto lookup = std::make_shared<Lookup>();
    lookup->host = name;

    try {
        std::thread([lookup] {
            addrinfo hints{};
            hints.ai_family = AF_INET;  // the connection's socket is IPv4 only
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* result = nullptr;
            const bool found = ::getaddrinfo(lookup->host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr;
            in_addr first{};
            if (found) first = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr;
            if (result) ::freeaddrinfo(result);
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->found = found;
            lookup->address = first;
            lookup->done = true;
            lookup->finished.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the attempt fails
    }

    std::unique_lock<std::mutex> lock(lookup->mutex);
    while (!lookup->finished.wait_for(lock, std::chrono::milliseconds(TcpClient::kWaitSliceMs),
                                      [&lookup] { return lookup->done; })) {
        lock.unlock();
        client.CallWaitHook();  // may throw: the lookup then finishes alone
        lock.lock();
    }
    address = lookup->address;
    return lookup->found;
}

}  // namespace

bool TcpClient::Create() {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (noDelay_) {
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return true;
}

void TcpClient::SetKeepAlive(const DeadLinkLimits& limits) {
    if (fd_ < 0) return;
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPIDLE, &limits.idleSeconds, sizeof limits.idleSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPINTVL, &limits.intervalSeconds, sizeof limits.intervalSeconds);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_KEEPCNT, &limits.probes, sizeof limits.probes);
    // Linux also gives up a link whose keep-alive probes go unanswered by this
    // time rather than by their count.
    const unsigned int userTimeout = static_cast<unsigned int>(limits.unacknowledgedMs);
    ::setsockopt(fd_, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeout, sizeof userTimeout);
}

void TcpClient::CallWaitHook() const {
    // A copy runs, so that a hook that replaces itself keeps running whole.
    if (!waitHook_) return;
    const std::function<void()> hook = waitHook_;
    hook();
}

TcpClient::WaitEnd TcpClient::WaitWritable(bool sendWait, long long lastProgress) {
    const bool mayStall = sendWait && stallClock_ != nullptr;
    for (;;) {
        if (mayStall && stallClock_->Now() - lastProgress >= stallLimitMs_) return WaitEnd::Stalled;
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, kWaitSliceMs);
        if (r > 0) return WaitEnd::Writable;  // writable, or an error the next call reports
        if (r == 0) {
            CallWaitHook();
            continue;
        }
        if (errno != EINTR) return WaitEnd::Failed;
    }
}

bool TcpClient::Connect(const char* address, int port) {
    if (fd_ < 0 || address == nullptr) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    // A dotted address first, as the platform's connect does; then a name.
    if (::inet_aton(address, &to.sin_addr) == 0 && !ResolveHostName(address, to.sin_addr, *this)) {
        return false;
    }

    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;  // refused at once, unreachable, ...
    // In progress (an interrupted connect goes on in the background too).
    if (WaitWritable() != WaitEnd::Writable) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
    return error == 0;
}

int TcpClient::Send(const uint8_t* data, int count) {
    if (fd_ < 0 || count < 0) return -1;
    int sent = 0;
    // A peer that keeps taking bytes, however slowly, is waited for: only
    // time without any byte handed on counts towards the stall limit.
    long long lastProgress = StallClockNow();
    while (sent < count) {
        const ssize_t n = ::send(fd_, data + sent, static_cast<size_t>(count - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            lastProgress = StallClockNow();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const WaitEnd end = WaitWritable(true, lastProgress);
            if (end == WaitEnd::Stalled) return kSendStalled;
            if (end == WaitEnd::Failed) return -1;
        } else {
            return -1;  // EPIPE, ECONNRESET, ...
        }
    }
    return count;
}

int TcpClient::Receive(uint8_t* buffer, int count) {
    if (fd_ < 0 || count < 0) return -1;
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(count), MSG_DONTWAIT);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return -1;  // nothing waiting, or a failure
    }
}

TcpClient::Readable TcpClient::Peek() const {
    if (fd_ < 0) return Readable::Nothing;
    for (;;) {
        uint8_t b = 0;
        const ssize_t n = ::recv(fd_, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) return Readable::Data;
        if (n == 0) return Readable::Closed;  // the peer's orderly close
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Readable::Nothing;
        return Readable::Closed;  // reset or broken
    }
}

void TcpClient::ShutdownSend() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void TcpClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vosta
