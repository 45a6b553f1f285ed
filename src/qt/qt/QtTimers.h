#pragma once
// The core's timers on Qt's event loop: one single-shot QTimer per handler,
// made at its first start and kept, so that a timer restarted ten times a
// second allocates nothing. Stop from inside the handler's own call is safe.

#include <QTimer>

#include <memory>
#include <unordered_map>
#include <vector>

#include "os/Timers.h"
#include "qt/TabHold.h"

namespace vosta::qt {

class QtTimers : public Timers {
public:
    QtTimers() = default;
    ~QtTimers() override;
    QtTimers(const QtTimers&) = delete;
    QtTimers& operator=(const QtTimers&) = delete;

    void StartTimer(TimerHandler& handler, int milliseconds) override;
    void StopTimer(TimerHandler& handler) override;

    bool IsActive(const TimerHandler& handler) const;

    // The timers of a tab's terminal: a call due while the tab is held comes
    // once the hold ends.
    void HoldWith(TabHold& hold);

private:
    void Resume();

    std::unordered_map<const TimerHandler*, std::unique_ptr<QTimer>> timers_;
    TabHold* hold_ = nullptr;
    std::vector<TimerHandler*> heldBack_;
};

}  // namespace vosta::qt
