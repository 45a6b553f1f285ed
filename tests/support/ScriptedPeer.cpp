/*
 * Serves one current connection from a thread that sleeps in poll on an eventfd, the listener and
 * the connection. Callers change flags or append commands under mutex_ and then write the eventfd;
 * the thread moves the commands to its own queue, turns them into outgoing_ and sends what the
 * socket takes. Received bytes, new connections, the terminal's close and the flushed state are
 * recorded under the same mutex and announced through changed_, on which the waits sleep. connFd_,
 * queue_ and outgoing_ need no lock, because only the thread touches them until the destructor has
 * joined it.
 */
#include "support/ScriptedPeer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

namespace vosta::test {
ScriptedPeer::ScriptedPeer(int port) : listener_(port, 16) {
    received_.reserve(1 << 20);  // so that what a test measures is seldom this buffer growing
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (!listener_.IsListening() || wakeFd_ < 0) return;  // IsListening() tells; no thread
    thread_ = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // The thread may be asleep in poll without a time-out, so join would hang without this. The
    // descriptors are closed only after the join, as the thread uses them until then.
    Wake();
    if (thread_.joinable()) thread_.join();
    if (connFd_ >= 0) ::close(connFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

ScriptedPeer::Answer ScriptedPeer::ControllerEcho() {
    // 0 ground, 1 after IAC, 2 the option byte of WILL/WONT/DO/DONT,
    // 3 in a subnegotiation, 4 after IAC in a subnegotiation.
    auto state = std::make_shared<int>(0);
    // ReadFromTerminal copies the answer for each read. The shared pointer gives all copies one
    // state, so a Telnet command split between two reads is still followed.
    return [state](uint8_t b) -> std::string {
        int& s = *state;
        switch (s) {
            case 1:
                // 250 opens a subnegotiation, 251 to 254 take one option byte, and anything else
                // ends the command. FF FB 18 thus goes through states 1, 2 and 0 with no echo.
                s = b == 250 ? 3 : (b >= 251 && b <= 254) ? 2 : 0;
                return {};
            case 2:
                s = 0;
                return {};
            case 3:
                if (b == 255) s = 4;
                return {};
            case 4:
                // Only IAC SE (240) ends the subnegotiation; after a doubled 255 it goes on.
                s = b == 240 ? 0 : 3;
                return {};
            default:
                break;
        }
        if (b == 255) {
            s = 1;
            return {};
        }
        if (b == '\r') return "\r\n>";
        if ((b >= 0x20 && b <= 0x7E) || b >= 0x80) return std::string(1, static_cast<char>(b));
        return {};  // LF, CAN and the other control bytes
    };
}

void ScriptedPeer::SetAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

void ScriptedPeer::SetReading(bool reading) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = reading;
    }
    Wake();
}

void ScriptedPeer::ReadAndStop(size_t bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Calls add up: two of 100 allow 200 bytes. The budget is not used up while reading is on.
        readBudget_ += bytes;
    }
    Wake();
}

std::string ScriptedPeer::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::string ScriptedPeer::ReceivedSince(size_t offset) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // substr throws for an offset beyond the end, so that case gives an empty string.
    return offset < received_.size() ? received_.substr(offset) : std::string();
}

size_t ScriptedPeer::ReceivedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_.size();
}

int ScriptedPeer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool ScriptedPeer::TerminalClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return terminalClosed_;
}

void ScriptedPeer::Send(const std::string& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back({bytes, false, false});
        // Cleared under the same lock as the push, so that a WaitUntilFlushed right after this
        // call cannot see the earlier true.
        flushed_ = false;
    }
    Wake();
}

void ScriptedPeer::SendRepeated(const std::string& chunk, size_t times) {
    // A command with times 0 would still go out once, since WorkOffQueue appends the last copy
    // without looking at the count.
    if (chunk.empty() || times == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back({chunk, false, false, times});
        flushed_ = false;
    }
    Wake();
}

size_t ScriptedPeer::SentCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sentCount_;
}

void ScriptedPeer::SetReceiveBufferSize(int bytes) {
    // Accepted sockets take the listener's buffer, and the window they offer
    // is fixed when the connection is made.
    if (listener_.IsListening()) ::setsockopt(listener_.Fd(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void ScriptedPeer::Close(bool reset) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        commands_.push_back({{}, true, reset});
        flushed_ = false;
    }
    Wake();
}

bool ScriptedPeer::WaitFor(const std::function<bool()>& done, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // done runs with mutex_ held, so it must read the fields directly; calling Received() or
    // another locking method from it would deadlock.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

bool ScriptedPeer::WaitForConnection(int count, int timeoutMs) {
    return WaitFor([&] { return connections_ >= count; }, timeoutMs);
}

bool ScriptedPeer::WaitUntilReceived(size_t count, int timeoutMs) {
    return WaitFor([&] { return received_.size() >= count; }, timeoutMs);
}

bool ScriptedPeer::WaitUntilReceived(const std::string& bytes, int timeoutMs) {
    return WaitFor([&] { return received_.find(bytes) != std::string::npos; }, timeoutMs);
}

bool ScriptedPeer::WaitForTerminalClose(int timeoutMs) {
    return WaitFor([&] { return terminalClosed_; }, timeoutMs);
}

bool ScriptedPeer::WaitUntilFlushed(int timeoutMs) {
    return WaitFor([&] { return flushed_; }, timeoutMs);
}

void ScriptedPeer::Wake() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    // Writes add up in the eventfd's counter, so several wakes before the next poll cost one
    // round, and a wake sent while the thread is busy is not lost.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void ScriptedPeer::TakeCommands() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Command& c : commands_) queue_.push_back(std::move(c));
    commands_.clear();
}

void ScriptedPeer::WorkOffQueue() {
    // Sends go out on the current connection; a close waits until what was
    // queued before it has gone.
    size_t done = 0;
    // Without a connection the commands stay queued for the next one. That also holds for sends
    // queued behind a close, which sets connFd_ to -1 and so ends this loop.
    while (connFd_ >= 0 && done < queue_.size()) {
        Command& c = queue_[done];
        if (!c.close && c.times > 1) {
            // A repeated chunk: a few copies at a time, more once they are gone.
            constexpr size_t kHeld = 256 * 1024;
            const size_t room = kHeld + c.bytes.size() + 64 * 1024;  // and a little for what follows
            if (outgoing_.capacity() < room) {
                // Once, and every page touched now, so that the flood's buffer
                // neither grows nor becomes resident bit by bit.
                const size_t kept = outgoing_.size();
                outgoing_.resize(room, '\0');
                outgoing_.resize(kept);
            }
            // The last copy too goes in only while the buffer has room for it.
            while (c.times > 1 && outgoing_.size() < kHeld) {
                outgoing_ += c.bytes;
                --c.times;
            }
            // Leaves the command at the front with its remaining count until outgoing_ has
            // drained. Five copies of 100 KiB into an empty buffer: three go in, 300 KiB reach the
            // limit of 256, and times stays at 2.
            if (c.times > 1 || outgoing_.size() >= kHeld) break;
        }
        if (!c.close) {
            outgoing_ += c.bytes;
            ++done;
            continue;
        }
        if (!outgoing_.empty()) break;
        CloseConnection(c.reset);
        ++done;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(done));
}

void ScriptedPeer::CloseConnection(bool reset) {
    // A close from this side does not set terminalClosed_; that flag is for an end seen while
    // reading.
    if (connFd_ < 0) return;
    if (reset) {
        // Lingering with a time of zero makes close discard unsent data and send RST.
        const linger abort{1, 0};
        ::setsockopt(connFd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(connFd_);
    connFd_ = -1;
    outgoing_.clear();
}

void ScriptedPeer::ReadFromTerminal() {
    uint8_t buffer[4096];
    size_t room = sizeof buffer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Keeps a paused peer within its budget: with 10 bytes left, recv asks for at most 10.
        if (!reading_ && readBudget_ > 0 && readBudget_ < room) room = readBudget_;
    }
    // MSG_DONTWAIT matters when Run has just replaced the connection: the poll result was the old
    // one's, and the new one may have nothing to read yet.
    const ssize_t n = ::recv(connFd_, buffer, room, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {  // the terminal's end of stream, or a reset
        ::close(connFd_);
        connFd_ = -1;
        outgoing_.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        terminalClosed_ = true;
        changed_.notify_all();
        return;
    }
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
        // A hung-up connection is read even with no budget left, so n can exceed it; min keeps the
        // unsigned count from wrapping.
        if (!reading_) readBudget_ -= std::min(readBudget_, static_cast<size_t>(n));
        // Copied so that the script runs without the lock: it may call the peer's locking methods,
        // and SetAnswer may replace it meanwhile.
        answer = answer_;
        changed_.notify_all();
    }
    if (answer) {
        for (ssize_t i = 0; i < n; ++i) outgoing_ += answer(buffer[i]);
    }
}

void ScriptedPeer::WriteToTerminal() {
    while (!outgoing_.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the whole test program.
        const ssize_t n = ::send(connFd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            outgoing_.erase(0, static_cast<size_t>(n));
            std::lock_guard<std::mutex> lock(mutex_);
            sentCount_ += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;  // when the terminal reads again
        } else {
            // connFd_ stays open here; ReadFromTerminal closes it and records the end.
            outgoing_.clear();  // the terminal is gone
            return;
        }
    }
}

void ScriptedPeer::Run() {
    for (;;) {
        TakeCommands();
        WorkOffQueue();
        if (connFd_ >= 0) WriteToTerminal();
        WorkOffQueue();  // a close that waited for those bytes
        bool reading = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            reading = reading_ || readBudget_ > 0;
            // commands_ counts too, as a Send may have come in since TakeCommands. Flushed means
            // handed to the socket, not yet read by the terminal.
            const bool nowFlushed = commands_.empty() && queue_.empty() && outgoing_.empty();
            if (nowFlushed != flushed_) {
                flushed_ = nowFlushed;
                changed_.notify_all();
            }
        }

        pollfd fds[3] = {{wakeFd_, POLLIN, 0}, {listener_.Fd(), POLLIN, 0}, {connFd_, 0, 0}};
        nfds_t count = 2;
        if (connFd_ >= 0) {
            // POLLOUT is asked for only with bytes to send, since an idle socket is writable and
            // poll would return at once each time. Hang-ups and errors are reported even when
            // events is 0.
            fds[2].events = static_cast<short>((reading ? POLLIN : 0) | (outgoing_.empty() ? 0 : POLLOUT));
            count = 3;
        }
        if (::poll(fds, count, -1) < 0) continue;  // interrupted

        if (fds[0].revents & POLLIN) {
            uint64_t value = 0;
            // Resets the counter to zero; left unread, it would keep poll from sleeping.
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &value, sizeof value);
        }
        if (fds[1].revents & POLLIN) {
            const int accepted = listener_.Accept(0, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (accepted >= 0) {
                if (connFd_ >= 0) ::close(connFd_);  // the newest connection is the current one
                connFd_ = accepted;
                // Bytes meant for the old connection are dropped, while commands still in queue_
                // go to the new one.
                outgoing_.clear();
                std::lock_guard<std::mutex> lock(mutex_);
                ++connections_;
                terminalClosed_ = false;
                changed_.notify_all();
            }
        }
        if (count == 3 && connFd_ >= 0) {
            const bool ended = (fds[2].revents & (POLLHUP | POLLERR)) != 0;
            // Not reading, a hung-up connection would poll at once again and
            // again: it is read (and so ended) all the same.
            if ((reading && (fds[2].revents & POLLIN)) || ended) ReadFromTerminal();
            // Checked again because the read above may have closed the connection. Answers it has
            // just added can go out here.
            if (connFd_ >= 0 && (fds[2].revents & POLLOUT)) WriteToTerminal();
        }
    }
}

}  // namespace vosta::test
