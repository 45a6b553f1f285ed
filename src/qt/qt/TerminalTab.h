#pragma once
// One tab of the main window: a whole terminal made through the composition
// root, with the parts that are its own on Qt: its socket notifier and
// timers (held back while it waits, TabHold), its pause, its view window and,
// once the frame exists, its windowed terminal. The window's boxes, dialogs,
// fonts and clipboard are shared by all tabs.

#include <functional>
#include <memory>

#include "app/VostaTerminal.h"
#include "posix/PosixPlatform.h"
#include "qt/QtSocketNotifier.h"
#include "qt/QtTimers.h"
#include "qt/TabHold.h"
#include "qt/ViewWindow.h"
#include "window/WindowedTerminal.h"

namespace vosta::qt {

// The window's boxes as one tab shows them: the tab is brought to the front
// first, so that a box (a failed save, a lost connection) stands over the
// controller it is about.
class TabBoxes : public MessageBoxDisplay {
public:
    explicit TabBoxes(MessageBoxDisplay& boxes) : boxes_(boxes) {}
    BoxAnswer Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) override {
        if (bringToFront) bringToFront();
        return boxes_.Show(caption, text, style, icon);
    }
    std::function<void()> bringToFront;

private:
    MessageBoxDisplay& boxes_;
};

struct TerminalTab {
    // tabCount: the window's count of tabs, which TabHold reads.
    TerminalTab(PosixPlatform& posix, const int& tabCount, MessageBoxDisplay& windowBoxes, SettingsFile settings)
        : hold(tabCount),
          pause(hold, posix.pause),
          boxes(windowBoxes),
          terminal(posix.Services(notifier, timers, pause), view, boxes, std::move(settings)) {
        notifier.HoldWith(hold);
        timers.HoldWith(hold);
        view.SetHold(&hold);
        terminal.view.passesPerNotification = CommSocket::kPassesPerNotification;
    }
    TerminalTab(const TerminalTab&) = delete;
    TerminalTab& operator=(const TerminalTab&) = delete;

    TabHold hold;
    QtSocketNotifier notifier;
    QtTimers timers;
    TabPause pause;
    TabBoxes boxes;
    ViewWindow view;
    VostaTerminal terminal;
    std::unique_ptr<WindowedTerminal> shell;  // made with the frame
};

}  // namespace vosta::qt
