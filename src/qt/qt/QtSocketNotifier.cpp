/*
 * Turns activations of QSocketNotifier into OnReadable calls, with the notifiers kept by
 * descriptor in watches_. An activation passes the hold check, then the handler, then Pace. Hold
 * and pace both work by disabling the notifier, and heldBack_ and paced_ record which descriptors
 * each has silenced.
 */
#include "qt/QtSocketNotifier.h"

namespace vosta::qt {

QtSocketNotifier::~QtSocketNotifier() {
    for (auto& [fd, notifier] : watches_) delete notifier.data();
}

void QtSocketNotifier::Watch(int fd, ReadableHandler& handler) {
    Unwatch(fd);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    ReadableHandler* target = &handler;
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier, fd, target] {
        if (hold_ && hold_->Held()) {
            notifier->setEnabled(false);
            heldBack_.insert(fd);
            return;
        }
        // The handler may unwatch fd here; notifier stays valid meanwhile because Unwatch leaves
        // its deletion to the event loop.
        target->OnReadable();
        if (mayWait_) Pace(fd, notifier);
    });
    watches_[fd] = notifier;
}

void QtSocketNotifier::Pace(int fd, QSocketNotifier* notifier) {
    // Unwatched or watched anew from inside the call: nothing of this notifier to pace.
    const auto it = watches_.find(fd);
    if (it == watches_.end() || it->second != notifier || !notifier->isEnabled() || !mayWait_()) return;
    notifier->setEnabled(false);
    paced_.insert(fd);
    // The notifier is the context, so its deletion cancels the call. An entry already gone from
    // paced_ means the pace no longer applies, and nothing is enabled.
    QTimer::singleShot(kPacedReadMs, notifier, [this, fd] {
        if (paced_.erase(fd) != 0) SetEnabled(fd, true);
    });
}

void QtSocketNotifier::HoldWith(TabHold& hold) {
    hold_ = &hold;
    hold.OnRelease([this] { Resume(); });
}

void QtSocketNotifier::Resume() {
    for (const int fd : heldBack_) SetEnabled(fd, true);
    heldBack_.clear();
}

void QtSocketNotifier::SetEnabled(int fd, bool enabled) {
    const auto it = watches_.find(fd);
    if (it != watches_.end() && it->second) it->second->setEnabled(enabled);
}

void QtSocketNotifier::Unwatch(int fd) {
    const auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    if (QSocketNotifier* notifier = it->second.data()) {
        notifier->setEnabled(false);
        notifier->disconnect();
        notifier->deleteLater();
    }
    watches_.erase(it);
    heldBack_.erase(fd);
    paced_.erase(fd);
}

bool QtSocketNotifier::IsEnabled(int fd) const {
    const auto it = watches_.find(fd);
    return it != watches_.end() && it->second && it->second->isEnabled();
}

}  // namespace vosta::qt
