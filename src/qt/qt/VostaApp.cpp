/*
 * Builds the application around its tabs and passes keys, clicks and tab changes between Qt and
 * the terminals. InitInstance makes the frame, the first tab's shell and the TabbedWindow, then
 * the document, the menu, the pages and the view; AddPage makes later tabs. Signals of pages_ go
 * to window_, which is handed this object as its TabPages. A tab has the same index in tabs_ and
 * in pages_, so the two must grow and shrink together, with tabCount_ following.
 */
#include "qt/VostaApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "posix/WorkingDirectory.h"
#include "qt/CodePage932Text.h"
#include "qt/DialogColours.h"
#include "qt/FindBarWidget.h"
#include "qt/KeyMapping.h"
#include "qt/QtTranslations.h"
#include "qt/TerminalCanvas.h"

namespace vosta::qt {

SettingsFile SettingsFileFor(PosixPlatform& posix, const char* argv0) {
    return SettingsFile(posix.settings, posix.directories, ProfileNameForExecutable(CurrentExecutablePath(argv0)));
}

VostaApp::VostaApp(std::function<SettingsFile(PosixPlatform&)> settingsFile) {
    tabs_.push_back(std::make_unique<TerminalTab>(posix_, tabCount_, boxes_, settingsFile(posix_)));
}

VostaApp::~VostaApp() {
    // Taking the widgets down can still send events through the application, and eventFilter must
    // not run on a half-destroyed frame.
    qApp->removeEventFilter(this);
    frame_.reset();  // the widgets go before the terminal logic they forward to
    window_.reset();
    tabs_.clear();
}

// Needs frame_ already made, since the shell is given a reference to it.
void VostaApp::MakeShellAndPage(TerminalTab& tab) {
    tab.boxes.bringToFront = [this, &tab] {
        // The index is looked up at each call, because closing an earlier tab shifts the later
        // ones; the tab's address stays the same while it lives. Before window_ exists the loop
        // does nothing.
        for (size_t i = 0; window_ && i < tabs_.size(); ++i) {
            if (tabs_[i].get() == &tab) window_->Show(static_cast<int>(i));
        }
    };
    tab.shell = std::make_unique<WindowedTerminal>(
        tab.terminal, *frame_, tab.view, tab.view, fonts_,
        FrameDialogs{hostDialogs_, saveFile_, help_, about_, historyLines_, textConversion_});
    tab.shell->AttachClipboard(clipboard_);
    WindowedTerminal& shell = *tab.shell;
    tab.notifier.PaceReads([&shell] { return shell.ReadsMayWaitAFrame(); });
}

bool VostaApp::InitInstance() {
    InstallFontSubstitutes();
    SetDialogColours();
    frame_ = std::make_unique<MainFrame>();  // its window is made when it is shown
    frame_->setWindowTitle(QStringLiteral("Vosta"));
    frame_->setWindowIcon(ApplicationIcon());
    TerminalTab& first = *tabs_.front();
    MakeShellAndPage(first);
    WindowedTerminal& shell = *first.shell;
    window_ = std::make_unique<TabbedWindow>(shell, static_cast<TabPages&>(*this), posix_.pause);
    frame_->SetWindow(window_.get());
    frame_->SetFindBar(&shell.find);
    frame_->SetCloseWaits([this] {
        for (const auto& tab : tabs_) {
            if (tab->hold.Held()) return true;
        }
        return false;
    });
    boxes_.SetParent(frame_.get());
    hostDialogs_.SetParent(frame_.get());
    saveFile_.SetParent(frame_.get());
    help_.SetParent(frame_.get());
    about_.SetParent(frame_.get());
    historyLines_.SetParent(frame_.get());
    fonts_.SetDialogParent(frame_.get());

    shell.CreateDocument();
    // The language is the document's, fixed for the run.
    qtTexts_ = InstallQtTranslations(first.terminal.messages.currentLanguage);
    help_.SetMessages(first.terminal.messages);
    fonts_.SetMessages(first.terminal.messages);
    frame_->ApplyPlacement(shell.FramePlacement());
    shell.CreateFrameMenu();
    // The tabs: the bar shows only with two or more; the keys stay with the terminal.
    pages_ = new QTabWidget(frame_.get());
    pages_->setDocumentMode(true);
    pages_->setTabBarAutoHide(true);
    pages_->setTabsClosable(true);
    pages_->setFocusPolicy(Qt::NoFocus);
    pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
    pages_->addTab(first.view.CreateWidget(pages_, shell, fonts_), QString());
    // Connected after the first addTab, which itself emits currentChanged for the page that
    // becomes current.
    QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { window_->Show(index); });
    QObject::connect(pages_, &QTabWidget::tabCloseRequested, this, [this](int index) { window_->CloseTab(index); });
    frame_->setCentralWidget(pages_);
    // The bars and the caret belong to the widget, so the view follows CreateWidget.
    shell.CreateView();
    window_->Shown().label.Refresh();
    frame_->show();
    first.view.Canvas()->setFocus(Qt::OtherFocusReason);

    qApp->installEventFilter(this);
    // A zero timer fires from the event loop, so this runs after InitInstance has returned.
    QTimer::singleShot(0, this, [this] { OnIdle(); });  // the first idle moment
    return true;
}

// At least one tab must exist, since the new one is given the first tab's settings. The reference
// is taken before the move, which empties the local pointer but leaves the object in place.
WindowedTerminal& VostaApp::AddPage() {
    auto tab = std::make_unique<TerminalTab>(posix_, tabCount_, boxes_, tabs_.front()->terminal.settings);
    MakeShellAndPage(*tab);
    TerminalTab& made = *tab;
    tabs_.push_back(std::move(tab));
    tabCount_ = static_cast<int>(tabs_.size());
    pages_->addTab(made.view.CreateWidget(pages_, *made.shell, fonts_), QString());
    return *made.shell;
}

void VostaApp::RemovePage(int index) {
    // The page's widgets go first, at once: nothing of them may reach the
    // terminal that goes after them.
    QWidget* page = pages_->widget(index);
    // removeTab takes the page out but does not delete it, which is why the pointer was fetched
    // first.
    pages_->removeTab(index);
    delete page;
    tabs_.erase(tabs_.begin() + index);
    tabCount_ = static_cast<int>(tabs_.size());
}

void VostaApp::ShowPage(int index) {
    TerminalTab& tab = *tabs_[index];
    frame_->SetFindBar(&tab.shell->find);
    // A change of page emits currentChanged, which calls window_->Show with the same index;
    // setting the index that is already current emits nothing, so this does not go round again.
    pages_->setCurrentIndex(index);
    if (TerminalCanvas* canvas = tab.view.Canvas()) canvas->setFocus(Qt::OtherFocusReason);
}

void VostaApp::SetPageLabel(int index, const std::string& label) {
    // A label that comes before its page is dropped; InitInstance refreshes the label once the
    // first page is there.
    if (pages_ && index < pages_->count()) pages_->setTabText(index, FromCodePage932(label));
}

void VostaApp::OnIdle() { window_->OnIdle(); }

// Qt sends ShortcutOverride ahead of the KeyPress. Accepting it makes Qt deliver the key as a
// press instead of looking for a shortcut, and the command runs on that press alone. Alt+F4 thus
// passes here twice: first accepted, then closing the frame. Returning false lets the event go on
// to its widget.
bool VostaApp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !frame_ || !window_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != frame_.get()) return false;  // a dialog's or a menu's keys
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyChord chord = ChordOf(key->key(), key->modifiers());
    const bool altF4 = chord.virtualKey == VirtualKey::F4 && chord.alt && !chord.ctrl && !chord.shift;
    const CommandId command = vosta::TranslateAccelerator(chord);
    if (command == CommandId::None && !altF4) return false;
    // In the find bar's field the editing keys edit the field.
    const bool editingKey = command == CommandId::EditCopy || command == CommandId::EditCut ||
                            command == CommandId::EditPaste || command == CommandId::EditUndo;
    if (editingKey && frame_->Finder()->isAncestorOf(widget)) return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();  // not a menu mnemonic: the key press comes to this filter
        return true;
    }
    if (altF4) {
        frame_->close();  // the window's close, with its question
    } else {
        window_->TranslateAccelerator(chord);
    }
    return true;
}

}  // namespace vosta::qt
