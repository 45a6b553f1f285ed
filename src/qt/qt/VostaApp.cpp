#include "qt/VostaApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "posix/WorkingDirectory.h"
#include "qt/DialogColours.h"
#include "qt/FindBarWidget.h"
#include "qt/KeyMapping.h"
#include "qt/QtTranslations.h"
#include "qt/TerminalCanvas.h"

namespace vosta::qt {

SettingsFile SettingsFileFor(PosixPlatform& posix, const char* argv0) {
    return SettingsFile(posix.settings, posix.directories, ProfileNameForExecutable(CurrentExecutablePath(argv0)));
}

VostaApp::VostaApp(std::function<SettingsFile(PosixPlatform&)> settingsFile)
    : terminal_(posix_.Services(notifier_, timers_), view_, boxes_, settingsFile(posix_)) {}

VostaApp::~VostaApp() {
    qApp->removeEventFilter(this);
    frame_.reset();  // the widgets go before the terminal logic they forward to
    shell_.reset();
}

bool VostaApp::InitInstance() {
    InstallFontSubstitutes();
    SetDialogColours();
    frame_ = std::make_unique<MainFrame>();  // its window is made when it is shown
    frame_->setWindowTitle(QStringLiteral("Vosta"));
    frame_->setWindowIcon(ApplicationIcon());
    shell_ = std::make_unique<WindowedTerminal>(
        terminal_, *frame_, view_, view_, fonts_,
        FrameDialogs{hostDialogs_, saveFile_, help_, about_, historyLines_, textConversion_});
    frame_->SetTerminal(shell_.get());
    shell_->AttachClipboard(clipboard_);
    boxes_.SetParent(frame_.get());
    hostDialogs_.SetParent(frame_.get());
    saveFile_.SetParent(frame_.get());
    help_.SetParent(frame_.get());
    about_.SetParent(frame_.get());
    historyLines_.SetParent(frame_.get());
    fonts_.SetDialogParent(frame_.get());

    shell_->CreateDocument();
    // The language is the document's, fixed for the run.
    qtTexts_ = InstallQtTranslations(terminal_.messages.currentLanguage);
    help_.SetMessages(terminal_.messages);
    fonts_.SetMessages(terminal_.messages);
    frame_->ApplyPlacement(shell_->FramePlacement());
    shell_->CreateFrameMenu();
    frame_->setCentralWidget(view_.CreateWidget(frame_.get(), *shell_, fonts_));
    shell_->CreateView();
    frame_->show();
    view_.Canvas()->setFocus(Qt::OtherFocusReason);

    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { OnIdle(); });  // the first idle moment
    return true;
}

void VostaApp::OnIdle() { shell_->OnIdle(); }

bool VostaApp::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !frame_ || !shell_) return false;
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
        shell_->TranslateAccelerator(chord);
    }
    return true;
}

}  // namespace vosta::qt
