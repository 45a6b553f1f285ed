#include "connection/CommSocket.h"

#include <utility>

namespace vosta {

CommSocket::CommSocket(std::unique_ptr<StreamSocket> socket, SocketEvents& events, WindowServices& window,
                       SocketNotifier& notifier, Pause& pause, int passes)
    : socket_(std::move(socket)), events_(events), notifier_(notifier), pause_(pause), passes_(passes) {
    socket_->SetWaitHook([&window] { window.PumpPaintEvents(); });
}

void CommSocket::Close() {
    // Unwatched before the descriptor is closed, so that the notifier never
    // polls a number the system may hand out again.
    StopNotifications();
    socket_->Close();
}

void CommSocket::StopNotifications() {
    if (watchedFd_ >= 0) notifier_.Unwatch(watchedFd_);
    watchedFd_ = -1;
}

int CommSocket::Send(const uint8_t* data, int count) {
    if (sendStalled_) return -1;
    const int sent = socket_->Send(data, count);
    if (sent == StreamSocket::kSendStalled) {
        // Nothing more is read from a link given up: no receive pass can
        // start inside the box that reports it.
        sendStalled_ = true;
        StopNotifications();
    }
    return sent;
}

void CommSocket::StartNotifications() {
    if (watchedFd_ >= 0 || socket_->Fd() < 0) return;
    watchedFd_ = socket_->Fd();
    notifier_.Watch(watchedFd_, *this);
}

void CommSocket::OnReadable() {
    if (inReceive_) {
        // A message box of the running pass runs a modal loop that polled the
        // socket again. A second pass must not start and the running one
        // cannot end while this waits, so the notifications are held back
        // until it has ended; what is waiting then raises them again. This
        // also keeps a close from overtaking the bytes that precede it.
        notificationsHeld_ = true;
        notifier_.SetEnabled(watchedFd_, false);
        return;
    }
    switch (socket_->Peek()) {
        case StreamSocket::Readable::Data:
            OnReceive();
            return;
        case StreamSocket::Readable::Closed:
            OnClose();
            return;
        case StreamSocket::Readable::Nothing:
            return;  // taken by ReceiveByte meanwhile
    }
}

void CommSocket::OnReceive() {
    bool destroyed = false;
    destroyed_ = &destroyed;
    for (int pass = 0; pass < passes_; ++pass) {
        pause_.Yield();  // the sleep of zero milliseconds
        inReceive_ = true;
        events_.OnSocketReceive();
        if (destroyed) return;  // the owner dropped the socket inside the pass
        inReceive_ = false;
        if (notificationsHeld_) {
            notificationsHeld_ = false;
            // Closed meanwhile (Disconnect from a menu inside a box): nothing to resume.
            if (watchedFd_ >= 0) notifier_.SetEnabled(watchedFd_, true);
        }
        // The last pass, closed, given up or drained: the notifier says what comes next.
        if (pass + 1 == passes_ || watchedFd_ < 0 || socket_->Peek() != StreamSocket::Readable::Data) break;
    }
    destroyed_ = nullptr;
}

void CommSocket::OnClose() { events_.OnSocketClose(); }

}  // namespace vosta
