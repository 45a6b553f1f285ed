#pragma once
// The connection's read and close notifications from Qt's event loop: one
// QSocketNotifier (type Read) per watched descriptor, whose activated signal
// calls the handler. Held back (SetEnabled false) it stays quiet until it is
// enabled again; what waits then raises it at once, as the notifier is
// level-triggered. Unwatch from inside the handler's own call is safe: the
// notifier is disabled at once and deleted later by the event loop.

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "os/SocketNotifier.h"
#include "qt/TabHold.h"

namespace vosta::qt {

class QtSocketNotifier : public SocketNotifier {
public:
    QtSocketNotifier() = default;
    ~QtSocketNotifier() override;
    QtSocketNotifier(const QtSocketNotifier&) = delete;
    QtSocketNotifier& operator=(const QtSocketNotifier&) = delete;

    void Watch(int fd, ReadableHandler& handler) override;
    void SetEnabled(int fd, bool enabled) override;
    void Unwatch(int fd) override;

    bool IsWatched(int fd) const { return watches_.count(fd) != 0; }
    bool IsEnabled(int fd) const;

    // The notifications of a tab's terminal: while the tab is held, one that
    // comes disables its notifier until the hold ends.
    void HoldWith(TabHold& hold);
    // After each notification served, while mayWait says so (a tab not
    // shown, with nothing that waits on an answer), the descriptor is not
    // looked at again for kPacedReadMs: the bytes of a chatty controller
    // behind are read a frame's worth at a time instead of as they trickle in.
    void PaceReads(std::function<bool()> mayWait) { mayWait_ = std::move(mayWait); }
    static constexpr int kPacedReadMs = 16;

private:
    void Resume();
    void Pace(int fd, QSocketNotifier* notifier);

    std::unordered_map<int, QPointer<QSocketNotifier>> watches_;
    TabHold* hold_ = nullptr;
    std::unordered_set<int> heldBack_;
    std::function<bool()> mayWait_;
    std::unordered_set<int> paced_;  // disabled until the pace timer
};

}  // namespace vosta::qt
