/*
 * Runs pending events inside a counted hold; only the Release that brings depth_ to zero calls the
 * resume functions.
 */
#include "qt/TabHold.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace vosta::qt {

void TabHold::ServeOthers() {
    if (tabCount_ < 2) return;
    Scope held(*this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TabHold::Release() {
    if (--depth_ > 0) return;
    for (const std::function<void()>& resume : resumes_) resume();
}

}  // namespace vosta::qt
