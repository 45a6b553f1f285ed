#include "window/WindowedTerminal.h"

#include "settings/TerminalSettings.h"
#include "hosts/HostListDialog.h"
#include "window/MenuTable.h"
#include "ini/SettingsKeys.h"

namespace vosta {

WindowedTerminal::WindowedTerminal(VostaTerminal& terminal, FrameWindow& frame, WindowServices& view,
                                   CaretDisplay& caret, FontServices& fonts, FrameDialogs dialogs)
    : rendering(terminal.doc, view, caret),
      font(terminal.doc, view, rendering, fonts),
      title(frame, terminal.platform.directories),
      menu(terminal.messages, frame, view),
      document(terminal.platform.files, terminal.platform.directories),
      terminal_(terminal),
      frame_(frame),
      view_(view),
      dialogs_(dialogs),
      hostSettings_(terminal.settings),
      connector_(terminal.view) {}

void WindowedTerminal::CreateView() {
    terminal_.font = BuiltInLogFont();
    terminal_.ReadViewSettings();  // the font description, then the current host
    font.CreateAndMeasure(terminal_.font);
    rendering.OnCreate();
}

void WindowedTerminal::OnPaint(int clientWidth, int clientHeight, RowPainter& painter) {
    rendering.Paint(clientWidth, clientHeight, painter);
    const TitleState state{terminal_.doc.connected == 1, terminal_.view.hostAddress,
                           terminal_.view.hostName, terminal_.log.IsOpen()};
    title.UpdateWindowTitle(terminal_.messages, state);
}

FrameAction WindowedTerminal::OnCommand(int commandId) {
    switch (commandId) {
        case kCommandConnect: terminal_.view.OnConnect(); break;
        case kCommandDisconnect: terminal_.view.OnDisconnect(); break;
        case kCommandFont: font.OnFont(terminal_.font); break;
        case kCommandAppExit:
            return AskBeforeExit({MessageKind::Command, kAppExitCommand}) ? FrameAction::Close : FrameAction::None;
        case kCommandSelConnect:
            RunSelConnect(hosts, hostSettings_, connector_, terminal_.messages, dialogs_.hostDialogs);
            break;
        case kCommandOptions:
            RunHostListEditor(hosts, hostSettings_, terminal_.view.hostAddress, terminal_.messages.currentLanguage,
                              dialogs_.hostDialogs);
            break;
        case kCommandOpenLogFile:
            terminal_.log.OnOpenLogFile(dialogs_.saveFile, terminal_.messages);
            // The dialog's closing uncovers the view: its repaint brings the title's logging marker.
            view_.InvalidateView(false);
            break;
        case kCommandCloseLogFile: terminal_.log.OnCloseLogFile(view_); break;
        case kCommandHelpContents: OnHelpContents(dialogs_.help, terminal_.messages.currentLanguage); break;
        case kCommandAppAbout: OnAppAbout(dialogs_.about, terminal_.messages.currentLanguage); break;
        case kCommandFileNew: document.OnFileNew(); break;  // the grid and the rest stay as they are
        case kCommandFileSave: document.OnFileSave(dialogs_.saveFile, terminal_.messages); break;
        default: break;  // the other shortcuts have no effect
    }
    return FrameAction::None;
}

bool WindowedTerminal::OnUpdateCommand(int commandId) const {
    switch (commandId) {
        case kCommandConnect:
        case kCommandSelConnect: return terminal_.view.OnUpdateConnect();
        case kCommandDisconnect: return terminal_.view.OnUpdateDisconnect();
        case kCommandOpenLogFile: return terminal_.log.OpenLogFileEnabled();
        case kCommandCloseLogFile: return terminal_.log.CloseLogFileEnabled();
        case kCommandPlaceholder: return false;  // the placeholder item has no handler
        default: return true;
    }
}

bool WindowedTerminal::TranslateAccelerator(const KeyChord& keys) {
    const int command = vosta::TranslateAccelerator(keys);
    if (command == 0) return false;
    OnCommand(command);
    return true;
}

bool WindowedTerminal::ConfirmClose() { return AskBeforeExit({MessageKind::SystemCommand, kCloseSystemCommand}); }

bool WindowedTerminal::AskBeforeExit(const QueuedMessage& message) {
    return !PreTranslateMessage(message, false, terminal_.view, terminal_.platform.clock, terminal_.messages);
}

void WindowedTerminal::WriteWindowPlacement() {
    bool maximized = false;
    const WindowPlacementFields placement = frame_.GetWindowPlacement(maximized);
    WriteWindowPos(terminal_.settings, placement, maximized);
}

void WindowedTerminal::WriteFont() { WriteFontSettings(terminal_.settings, kSectionFont, terminal_.font); }

void WindowedTerminal::WriteCurrentHost() {
    vosta::WriteCurrentHost(terminal_.settings, terminal_.view.hostAddress, terminal_.view.hostName,
                            terminal_.view.hostPort);
}

}  // namespace vosta
