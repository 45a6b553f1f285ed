#include "BackupSocket.h"

namespace vosta::backup {
namespace {

// Thrown from the adapter's wait hook when the deadline has passed; caught
// here, so that it never crosses the core.
struct WaitAbandoned {};

}  // namespace

BackupSocket::BackupSocket(Observations& seen, const Deadline& deadline) : seen_(seen), deadline_(deadline) {
    // Without Nagle's wait: a typed key or an answer goes out at once rather
    // than after the controller's delayed acknowledgement of the one before
    // (the same bytes, in more segments).
    socket_.SetNoDelay(true);
    socket_.SetWaitHook([this] {
        if (deadline_.Passed()) throw WaitAbandoned{};
        if (hook_) hook_();
    });
}

bool BackupSocket::Connect(const char* address, int port) {
    ++seen_.attempts;
    if (deadline_.Passed()) return false;
    try {
        return socket_.Connect(address, port);
    } catch (const WaitAbandoned&) {
        return false;
    }
}

int BackupSocket::Send(const uint8_t* data, int count) {
    seen_.lastSendDelivered = false;
    try {
        const int sent = socket_.Send(data, count);
        seen_.lastSendDelivered = sent > 0;
        if (sent == kSendStalled) seen_.sendStalled = true;
        return sent;
    } catch (const WaitAbandoned&) {
        return -1;
    }
}

int BackupSocket::Receive(uint8_t* buffer, int count) {
    const int n = socket_.Receive(buffer, count);
    if (n == 0) seen_.peerClosed = true;
    if (n > 0) seen_.received += n;
    return n;
}

StreamSocket::Readable BackupSocket::Peek() const {
    const Readable readable = socket_.Peek();
    if (readable == Readable::Closed) seen_.peerClosed = true;
    return readable;
}

}  // namespace vosta::backup
