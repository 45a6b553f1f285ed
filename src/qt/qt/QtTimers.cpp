#include "qt/QtTimers.h"

namespace vosta::qt {

QtTimers::~QtTimers() = default;

void QtTimers::StartTimer(TimerHandler& handler, int milliseconds) {
    std::unique_ptr<QTimer>& timer = timers_[&handler];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, [&handler] { handler.OnTimer(); });
    }
    timer->start(std::max(0, milliseconds));
}

void QtTimers::StopTimer(TimerHandler& handler) {
    const auto found = timers_.find(&handler);
    if (found != timers_.end()) found->second->stop();
}

bool QtTimers::IsActive(const TimerHandler& handler) const {
    const auto found = timers_.find(&handler);
    return found != timers_.end() && found->second->isActive();
}

}  // namespace vosta::qt
