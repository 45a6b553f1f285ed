#pragma once
// The core's timers on Qt's event loop: one single-shot QTimer per handler,
// made at its first start and kept, so that a timer restarted ten times a
// second allocates nothing. Stop from inside the handler's own call is safe.

#include <QTimer>

#include <memory>
#include <unordered_map>

#include "os/Timers.h"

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

private:
    std::unordered_map<const TimerHandler*, std::unique_ptr<QTimer>> timers_;
};

}  // namespace vosta::qt
