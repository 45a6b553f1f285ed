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

private:
    void Resume();

    std::unordered_map<int, QPointer<QSocketNotifier>> watches_;
    TabHold* hold_ = nullptr;
    std::unordered_set<int> heldBack_;
};

}  // namespace vosta::qt
