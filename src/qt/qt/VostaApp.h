#pragma once
// The application object of the program vostatcp: it owns the POSIX
// adapters, the Qt boxes and dialogs, the fonts, the main frame and the
// window's tabs, each a whole terminal (TerminalTab) built through the
// composition root; it starts the first terminal's document, the frame and
// its view in that order, installs the language's menu bar at the first
// idle moment, and sees every key before the widgets do, so that the
// frame's shortcuts never reach the terminal. With one tab the window has
// no tab bar.

#include <QObject>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "posix/PosixPlatform.h"
#include "qt/AboutBox.h"
#include "qt/HelpWindow.h"
#include "qt/HistoryLinesForm.h"
#include "qt/HostDialogForm.h"
#include "qt/MainFrame.h"
#include "qt/QtClipboard.h"
#include "qt/QtMessageBoxes.h"
#include "qt/QtSaveFileDialog.h"
#include "qt/TerminalFont.h"
#include "qt/TerminalTab.h"
#include "window/TabbedWindow.h"

class QTabWidget;

namespace vosta::qt {

class VostaApp : public QObject, private TabPages {
public:
    // settingsFile: where the settings are, normally "vostatcp.INI" in the
    // working directory (SettingsFileFor).
    explicit VostaApp(std::function<SettingsFile(PosixPlatform&)> settingsFile);
    ~VostaApp() override;

    // The document, then the frame with its placement and the placeholder
    // bar, then the view; shows the frame. The command line is not read.
    bool InitInstance();

    MainFrame& Frame() { return *frame_; }
    TabbedWindow& Window() { return *window_; }
    // The parts of the tab shown (before the frame exists, the first tab's).
    WindowedTerminal& Shell() { return *ShownTab().shell; }
    VostaTerminal& Terminal() { return ShownTab().terminal; }
    ViewWindow& View() { return ShownTab().view; }
    QtSocketNotifier& Notifier() { return ShownTab().notifier; }
    QtHelpViewer& Help() { return help_; }
    TerminalTab& Tab(int index) { return *tabs_[index]; }
    QTabWidget* Pages() const { return pages_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TerminalTab& ShownTab() { return *tabs_[window_ ? window_->ShownIndex() : 0]; }
    void OnIdle();
    // The tab's windowed terminal and its view's widget in a page of its own.
    void MakeShellAndPage(TerminalTab& tab);

    // TabPages
    WindowedTerminal& AddPage() override;
    void RemovePage(int index) override;
    void ShowPage(int index) override;
    void SetPageLabel(int index, const std::string& label) override;

    PosixPlatform posix_;
    QtMessageBoxes boxes_;
    QtHostDialogs hostDialogs_;
    QtSaveFileDialog saveFile_;
    QtHelpViewer help_;
    QtAboutBox about_;
    QtHistoryLinesForm historyLines_;
    QtTextConversion textConversion_;
    QtFontServices fonts_;  // one font and one set of glyphs for every tab
    QtClipboard clipboard_;
    int tabCount_ = 1;
    std::vector<std::unique_ptr<TerminalTab>> tabs_;
    std::unique_ptr<MainFrame> frame_;
    QTabWidget* pages_ = nullptr;  // the frame's central widget
    std::unique_ptr<TabbedWindow> window_;
    std::unique_ptr<QTranslator> qtTexts_;  // Qt's own texts in Japanese, when that is the language
};

// The settings file of the program: named after its executable, in the
// working directory at each access.
SettingsFile SettingsFileFor(PosixPlatform& posix, const char* argv0);

}  // namespace vosta::qt
