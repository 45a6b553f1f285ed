#pragma once
// The application object of the program vostatcp: it owns the POSIX
// adapters, the Qt notifier, boxes and view services, the terminal (the
// composition root) and the main frame; it starts the document, the frame and
// the view in that order, installs the language's menu bar at the first
// idle moment, and sees every key before the widgets do, so that the frame's
// shortcuts never reach the terminal.

#include <QObject>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>

#include "app/VostaTerminal.h"
#include "posix/PosixPlatform.h"
#include "qt/AboutBox.h"
#include "qt/HelpWindow.h"
#include "qt/HistoryLinesForm.h"
#include "qt/HostDialogForm.h"
#include "qt/MainFrame.h"
#include "qt/QtClipboard.h"
#include "qt/QtMessageBoxes.h"
#include "qt/QtSaveFileDialog.h"
#include "qt/QtSocketNotifier.h"
#include "qt/QtTimers.h"
#include "qt/TerminalFont.h"
#include "qt/ViewWindow.h"
#include "window/WindowedTerminal.h"

namespace vosta::qt {

class VostaApp : public QObject {
public:
    // settingsFile: where the settings are, normally "vostatcp.INI" in the
    // working directory (SettingsFileFor).
    explicit VostaApp(std::function<SettingsFile(PosixPlatform&)> settingsFile);
    ~VostaApp() override;

    // The document, then the frame with its placement and the placeholder
    // bar, then the view; shows the frame. The command line is not read.
    bool InitInstance();

    MainFrame& Frame() { return *frame_; }
    WindowedTerminal& Shell() { return *shell_; }
    VostaTerminal& Terminal() { return terminal_; }
    ViewWindow& View() { return view_; }
    QtSocketNotifier& Notifier() { return notifier_; }
    QtHelpViewer& Help() { return help_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnIdle();

    PosixPlatform posix_;
    QtSocketNotifier notifier_;
    QtTimers timers_;
    QtMessageBoxes boxes_;
    QtHostDialogs hostDialogs_;
    QtSaveFileDialog saveFile_;
    QtHelpViewer help_;
    QtAboutBox about_;
    QtHistoryLinesForm historyLines_;
    QtTextConversion textConversion_;
    ViewWindow view_;
    QtFontServices fonts_;
    VostaTerminal terminal_;
    std::unique_ptr<MainFrame> frame_;
    std::unique_ptr<WindowedTerminal> shell_;
    QtClipboard clipboard_;
    std::unique_ptr<QTranslator> qtTexts_;  // Qt's own texts in Japanese, when that is the language
};

// The settings file of the program: named after its executable, in the
// working directory at each access.
SettingsFile SettingsFileFor(PosixPlatform& posix, const char* argv0);

}  // namespace vosta::qt
