#pragma once
// The socket of one connection (or one connection attempt) of the terminal
// view: a TCP client whose read and close notifications, delivered by a
// SocketNotifier on the user-interface thread, reach OnReceive and OnClose.

#include "connection/SocketNotifier.h"
#include "posix/TcpClient.h"
#include "terminal/WindowServices.h"

namespace vosta {

class CVostaView;

class CCommSocket : public TcpClient, public ReadableHandler {
public:
    // Waits of Connect and Send pump the window's paint events.
    CCommSocket(CVostaView* view, WindowServices& window, SocketNotifier& notifier);
    // Stops the notifications, then closes the socket.
    ~CCommSocket() override;

    // Connected: from now on read and close notifications arrive.
    void StartNotifications();

    // The notifier's entry point (QSocketNotifier::activated in the front
    // end): data waiting goes to OnReceive, an end of stream or a broken
    // connection to OnClose, once; nothing waiting (ReceiveByte took it) is
    // ignored.
    void OnReadable() override;

    // Yields once, then the view's ProcessReceive reads and interprets one burst.
    virtual void OnReceive(int nErrorCode);
    // Writes the two closing lines into the grid, then the view's Disconnect,
    // which destroys this object: nothing touches it afterwards.
    virtual void OnClose(int nErrorCode);

    CVostaView* m_pView;  // not owned
    int m_bCreated = 0;

private:
    SocketNotifier& notifier_;
    bool watching_ = false;
    bool inReceive_ = false;          // a receive pass of this socket is running
    bool notificationsHeld_ = false;  // held back while that pass runs
};

}  // namespace vosta
