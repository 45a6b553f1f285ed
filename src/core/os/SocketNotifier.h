#pragma once
// How the connection learns that its socket can be read: the platform's read
// and close notifications, delivered on the one user-interface thread. The
// poll loop (src/posix/posix/PollLoop.h) implements it for tests and tools; the
// Qt front end implements it with a QSocketNotifier (type Read) per watched
// descriptor, whose activated signal calls OnReadable. Unwatch can come from
// inside that very call (the controller's close destroys the socket), so the
// adapter disables the notifier and deletes it with deleteLater(); SetEnabled
// maps onto QSocketNotifier::setEnabled.

namespace vosta {

// The entry point a notifier calls.
class ReadableHandler {
public:
    virtual ~ReadableHandler() = default;
    // The descriptor polled readable: data, end of stream or an error waits.
    // The handler may unwatch (and destroy) itself from inside this call; the
    // notifier touches nothing of it afterwards.
    virtual void OnReadable() = 0;
};

class SocketNotifier {
public:
    virtual ~SocketNotifier() = default;
    // From now on, handler.OnReadable() is called whenever fd polls readable
    // (level-triggered: again and again while something waits to be read).
    virtual void Watch(int fd, ReadableHandler& handler) = 0;
    // Holds back (false) or resumes (true) the calls for a watched fd.
    virtual void SetEnabled(int fd, bool enabled) = 0;
    // No more calls for fd; safe from inside its own OnReadable.
    virtual void Unwatch(int fd) = 0;
};

}  // namespace vosta
