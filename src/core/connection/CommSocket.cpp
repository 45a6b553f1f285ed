#include "connection/CommSocket.h"

#include <thread>

#include "connection/VostaView.h"

namespace vosta {

CCommSocket::CCommSocket(CVostaView* view, WindowServices& window, SocketNotifier& notifier)
    : m_pView(view), notifier_(notifier) {
    SetWaitHook([&window] { window.PumpPaintEvents(); });
}

CCommSocket::~CCommSocket() {
    if (watching_) notifier_.Unwatch(Fd());
    // TcpClient closes the descriptor after this, so it is unwatched first.
}

void CCommSocket::StartNotifications() {
    if (watching_ || Fd() < 0) return;
    notifier_.Watch(Fd(), *this);
    watching_ = true;
}

void CCommSocket::OnReadable() {
    if (inReceive_) {
        // A message box of the running pass runs a modal loop that polled the
        // socket again. A second pass must not start and the running one
        // cannot end while this waits, so the notifications are held back
        // until it has ended; what is waiting then raises them again. This
        // also keeps a close from overtaking the bytes that precede it.
        notificationsHeld_ = true;
        notifier_.SetEnabled(Fd(), false);
        return;
    }
    switch (Peek()) {
        case Readable::Data: OnReceive(0); return;
        case Readable::Closed: OnClose(0); return;  // this is gone now
        case Readable::Nothing: return;             // taken by ReceiveByte meanwhile
    }
}

void CCommSocket::OnReceive(int /*nErrorCode*/) {
    std::this_thread::yield();  // the sleep of zero milliseconds
    inReceive_ = true;
    m_pView->ProcessReceive();
    // Nothing in a receive pass destroys this socket: a close that arrives
    // meanwhile is held back with the other notifications.
    inReceive_ = false;
    if (notificationsHeld_) {
        notificationsHeld_ = false;
        notifier_.SetEnabled(Fd(), true);
    }
}

void CCommSocket::OnClose(int /*nErrorCode*/) {
    CVostaView* view = m_pView;
    TerminalCore& terminal = view->Terminal();
    terminal.local.PutLocalText("\r\n");
    terminal.local.PutLocalText(terminal.messages.GetMessageText(-100));   // Communication error.
    terminal.local.PutLocalText(terminal.messages.GetMessageText(-1198));  // Connection closed.
    terminal.local.PutLocalText("\r\n");
    view->Disconnect();  // destroys this object; nothing touches it afterwards
}

}  // namespace vosta
