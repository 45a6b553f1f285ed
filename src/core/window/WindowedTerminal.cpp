#include "window/WindowedTerminal.h"

#include "window/ContextMenu.h"

#include "settings/TerminalSettings.h"
#include "hosts/HostListDialog.h"
#include "ini/SettingsKeys.h"

namespace vosta {

WindowedTerminal::WindowedTerminal(VostaTerminal& terminal, FrameWindow& frame, WindowServices& view,
                                   CaretDisplay& caret, FontServices& fonts, FrameDialogs dialogs)
    : rendering(terminal.doc, terminal.terminal.scroll, view, caret),
      font(terminal.doc, view, rendering, fonts),
      title(frame, terminal.platform.directories),
      menu(terminal.messages, frame, view, *this),
      document(terminal.platform.files, terminal.platform.directories),
      editing(rendering, terminal.view, terminal.transfer, terminal.messages, view),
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
    const TitleState state{terminal_.doc.connected, terminal_.view.hostAddress,
                           terminal_.view.hostName, terminal_.log.IsOpen()};
    title.UpdateWindowTitle(terminal_.messages, state);
}

FrameAction WindowedTerminal::OnCommand(CommandId command) {
    switch (command) {
        case CommandId::Connect: terminal_.view.OnConnect(); break;
        case CommandId::Disconnect:
            editing.StopPaste();
            terminal_.view.OnDisconnect();
            break;
        case CommandId::Font: font.OnFont(terminal_.font); break;
        case CommandId::Exit: return ConfirmClose() ? FrameAction::Close : FrameAction::None;
        case CommandId::SelConnect:
            RunSelConnect(hosts, hostSettings_, connector_, terminal_.messages, dialogs_.hostDialogs);
            break;
        case CommandId::Options:
            RunHostListEditor(hosts, hostSettings_, terminal_.view.hostAddress, terminal_.messages.currentLanguage,
                              dialogs_.hostDialogs);
            break;
        case CommandId::OpenLogFile:
            terminal_.log.OnOpenLogFile(dialogs_.saveFile, terminal_.messages);
            // The dialog's closing uncovers the view: its repaint brings the title's logging marker.
            view_.InvalidateView(false);
            break;
        case CommandId::CloseLogFile: terminal_.log.OnCloseLogFile(view_); break;
        case CommandId::HelpContents: OnHelpContents(dialogs_.help, terminal_.messages.currentLanguage); break;
        case CommandId::About: OnAppAbout(dialogs_.about, terminal_.messages.currentLanguage); break;
        case CommandId::FileNew: document.OnFileNew(); break;  // the grid and the rest stay as they are
        case CommandId::FileSave: document.OnFileSave(dialogs_.saveFile, terminal_.messages); break;
        case CommandId::EditCopy: editing.Copy(); break;
        case CommandId::EditPaste: editing.Paste(ClipboardKind::Clipboard); break;
        case CommandId::HistoryPageBack: rendering.ScrollPage(true); break;
        case CommandId::HistoryPageForward: rendering.ScrollPage(false); break;
        default: break;  // the other shortcuts have no effect
    }
    return FrameAction::None;
}

bool WindowedTerminal::OnUpdateCommand(CommandId command) const {
    switch (command) {
        case CommandId::Connect:
        case CommandId::SelConnect: return terminal_.view.OnUpdateConnect();
        case CommandId::Disconnect: return terminal_.view.OnUpdateDisconnect();
        case CommandId::OpenLogFile: return terminal_.log.OpenLogFileEnabled();
        case CommandId::CloseLogFile: return terminal_.log.CloseLogFileEnabled();
        case CommandId::Placeholder: return false;  // the placeholder item has no handler
        case CommandId::EditCopy: return editing.CanCopy();
        case CommandId::EditPaste: return editing.CanPaste();
        default: return true;
    }
}

void WindowedTerminal::OnWheel(int notches) {
    constexpr int kLinesPerNotch = 3;
    const ScrollAction step = notches > 0 ? ScrollAction::LineBack : ScrollAction::LineForward;
    for (int line = 0; line < kLinesPerNotch * (notches > 0 ? notches : -notches); ++line) rendering.OnVScroll(step, 0);
}

std::vector<MenuEntry> WindowedTerminal::ContextMenu() const {
    return ContextMenuEntries(terminal_.messages.currentLanguage, *this);
}

bool WindowedTerminal::TranslateAccelerator(const KeyChord& keys) {
    const CommandId command = vosta::TranslateAccelerator(keys);
    if (command == CommandId::None) return false;
    OnCommand(command);
    return true;
}

bool WindowedTerminal::ConfirmClose() {
    return AskBeforeExit(terminal_.view, terminal_.platform.clock, terminal_.messages);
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
