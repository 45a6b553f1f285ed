/*
 * Maps each handler to a reusable single-shot QTimer. A timeout during a hold is noted in
 * heldBack_ instead of delivered, and Resume restarts those timers with no delay.
 */
#include "qt/QtTimers.h"

namespace vosta::qt {

QtTimers::~QtTimers() = default;

void QtTimers::StartTimer(TimerHandler& handler, int milliseconds) {
    std::unique_ptr<QTimer>& timer = timers_[&handler];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        QObject::connect(timer.get(), &QTimer::timeout, [this, &handler] {
            if (hold_ && hold_->Held()) {
                heldBack_.push_back(&handler);
                return;
            }
            handler.OnTimer();
        });
    }
    // A fresh start replaces a call held back; otherwise Resume would restart the timer at 0 and
    // cut the new delay short.
    std::erase(heldBack_, &handler);
    timer->start(std::max(0, milliseconds));
}

void QtTimers::HoldWith(TabHold& hold) {
    hold_ = &hold;
    hold.OnRelease([this] { Resume(); });
}

void QtTimers::Resume() {
    // Each call held back comes at the next turn of the event loop.
    for (TimerHandler* handler : heldBack_) timers_[handler]->start(0);
    heldBack_.clear();
}

void QtTimers::StopTimer(TimerHandler& handler) {
    // Stopping the QTimer alone is not enough: one that fired during a hold would be started again
    // by Resume.
    std::erase(heldBack_, &handler);
    const auto found = timers_.find(&handler);
    if (found != timers_.end()) found->second->stop();
}

bool QtTimers::IsActive(const TimerHandler& handler) const {
    const auto found = timers_.find(&handler);
    return found != timers_.end() && found->second->isActive();
}

}  // namespace vosta::qt
