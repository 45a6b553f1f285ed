/*
 * Moves bytes over a connected socket that the object owns and closes. ReadByte and PeekIfReady
 * serve bytes from buffer_ between pos_ and len_, and call Fill for more once those are used up.
 * Fill overwrites the buffer from its start, so it must run only when nothing unread is left.
 */
#include "Connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "StopSignal.h"

namespace vosta::sim {
namespace {

// Waits are cut into slices so that a stop request is seen promptly even
// when its signal lands just before poll.
constexpr int kSliceMs = 200;

}  // namespace

Connection::~Connection() { ::close(fd_); }

void Connection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a send to a closed peer would raise SIGPIPE, which ends the
        // process by default; this way it comes back as an error and becomes SessionClosed. A send
        // may also take just part of the bytes, hence the loop.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            if (StopRequested()) throw SessionClosed("simulator stopping");
            continue;
        }
        if (n <= 0) throw SessionClosed(std::string("send failed: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

bool Connection::Fill(int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        if (StopRequested()) throw SessionClosed("simulator stopping");
        int slice = kSliceMs;
        bool lastSlice = false;
        if (timeoutMs >= 0) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            const long long left = std::max<long long>(timeoutMs - spent, 0);
            // A wait of 450 ms runs as slices of about 200, 200 and 50 ms, the last one marked so
            // that its time-out ends the call. With a timeout of 0 the first slice is already the
            // last, but poll still runs once and finds bytes that have arrived.
            if (left <= slice) {
                slice = static_cast<int>(left);
                lastSlice = true;
            }
        }
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, slice);
        if (ready < 0 && errno != EINTR) {
            throw SessionClosed(std::string("poll failed: ") + std::strerror(errno));
        }
        if (ready <= 0) {
            if (lastSlice) return false;
            continue;
        }
        const ssize_t n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n == 0) throw SessionClosed("terminal closed the connection");
        if (n < 0) throw SessionClosed(std::string("receive failed: ") + std::strerror(errno));
        pos_ = 0;
        len_ = static_cast<size_t>(n);
        return true;
    }
}

int Connection::ReadByte(std::optional<Clock::time_point> deadline) {
    if (pos_ >= len_) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            // A deadline already past must become 0, since a negative timeout would make Fill wait
            // forever.
            timeoutMs = static_cast<int>(std::max<long long>(left, 0));
        }
        if (!Fill(timeoutMs)) return -1;
    }
    return buffer_[pos_++];
}

int Connection::PeekIfReady() {
    // The byte stays at pos_, so SkipByte belongs after a peek that returned a byte, not after -1.
    if (pos_ >= len_ && !Fill(0)) return -1;
    return buffer_[pos_];
}

}  // namespace vosta::sim
