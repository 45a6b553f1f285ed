/*
 * Joins one terminal's parts to the front end: it starts the view, paints it, runs the menu
 * commands and answers whether each is enabled or checked. OnCommand sends each command to the
 * part that does the work, and OnUpdateCommand and OnUpdateCheck read the same parts' state, so no
 * separate copy of it has to be kept in step. Start-up goes through either CreateView, from the
 * settings file, or CreateViewBeside, from another tab. The small Write methods at the end are
 * steps of the exit sequence that CloseFrame starts.
 */
#include "window/WindowedTerminal.h"

#include "window/ContextMenu.h"

#include <memory>

#include "connection/ReconnectTexts.h"
#include "hosts/HostListDialog.h"
#include "ini/SettingsKeys.h"
#include "settings/CheckItemSettings.h"
#include "settings/TerminalSettings.h"

namespace vosta {

// Members are built in the order of their declaration, which matters here: shownFrame and
// rendering come first because later parts hold them, and editing comes before status, which takes
// its queue. The public parts are given the parameter `terminal`, not terminal_, since that
// reference is declared after them and is not yet bound. For the same reason the menu, which gets
// *this, must not ask for a command's state until construction has ended.
WindowedTerminal::WindowedTerminal(VostaTerminal& terminal, FrameWindow& frame, WindowServices& view,
                                   CaretDisplay& caret, FontServices& fonts, FrameDialogs dialogs)
    : shownFrame(frame),
      rendering(terminal.doc, terminal.terminal.scroll, view, caret),
      font(terminal.doc, view, rendering, fonts),
      title(shownFrame, terminal.platform.directories),
      menu(terminal.messages, shownFrame, view, *this),
      document(terminal.platform.files, terminal.platform.directories),
      historySave(terminal.doc, terminal.platform.files, terminal.platform.directories, dialogs.textConversion),
      editing(rendering, terminal.view, terminal.transfer, terminal.messages, view, terminal.platform.timers),
      status(terminal, shownFrame, &editing.Queue()),
      find(rendering, view, shownFrame, terminal.messages.currentLanguage),
      label(terminal),
      terminal_(terminal),
      view_(view),
      dialogs_(dialogs),
      hostSettings_(terminal.settings),
      connector_(terminal.view) {}

void WindowedTerminal::CreateFrameMenu() {
    menu.InstallPlaceholder();
    status.SetShown(ReadCheckItem(terminal_.settings, kStatusBarKey, kStatusBarDefault));
}

void WindowedTerminal::CreateView() {
    // The built-in font goes in before the settings are read; assigned afterwards, it would
    // overwrite the font just read.
    terminal_.font = BuiltInLogFont();
    terminal_.ReadViewSettings();  // the font description, the current host, the automatic reconnection
    font.CreateAndMeasure(terminal_.font);
    rendering.OnCreate();
    status.Update();
}

void WindowedTerminal::CreateViewBeside(const WindowedTerminal& shown, const HostEntry& host) {
    terminal_.CopyStartSettingsOf(shown.terminal_);
    // The host is set after the copy, so the one given stands whatever the copy brought.
    terminal_.view.hostAddress = host.address;
    terminal_.view.hostName = host.name;
    status.SetShown(shown.status.Shown());
    font.CreateAndMeasure(terminal_.font);
    // The font copied may already be zoomed, so the size that Actual Size returns to is taken from
    // the shown tab as well.
    font.TakeActualSizeOf(shown.font);
    rendering.OnCreate();
    status.Update();
    // The host was put straight into the view's fields, with no change of connection to make the
    // label follow.
    label.Refresh();
}

std::optional<HostEntry> WindowedTerminal::ChooseHostForNewTab() {
    // A list of its own: the selection Sel Connect and Options keep for this tab stays theirs.
    const auto list = std::make_unique<HostList>();
    // The entry comes back by value and so outlives the list, which goes when this returns.
    return RunConnectInNewTab(*list, hostSettings_, terminal_.messages, dialogs_.hostDialogs);
}

void WindowedTerminal::OnPaint(int clientWidth, int clientHeight, RowPainter& painter) {
    rendering.Paint(clientWidth, clientHeight, painter);
    const TitleState state{terminal_.doc.connected, terminal_.view.hostAddress, terminal_.view.hostName,
                           terminal_.log.IsOpen()};
    const AutoReconnect& reconnect = terminal_.reconnect;
    // Empty unless tries are running, which the title takes as nothing to add.
    const std::string reconnecting =
        reconnect.Trying()
            ? ReconnectingText(terminal_.messages.currentLanguage, terminal_.view.PeerAddress(), reconnect.Attempt())
            : std::string();
    title.UpdateWindowTitle(terminal_.messages, state, reconnecting);
    // Output can bring paints in quick succession, so the status bar is updated at its limited
    // pace here; the commands that change what it shows call Update instead.
    status.UpdateSoon();
}

FrameAction WindowedTerminal::OnCommand(CommandId command) {
    switch (command) {
        // The operator's own Connect and Disconnect end the automatic tries.
        case CommandId::Connect:
            terminal_.reconnect.Stop();
            terminal_.view.OnConnect();
            break;
        case CommandId::Disconnect:
            terminal_.reconnect.Stop();
            terminal_.view.OnDisconnect();  // the paste ends with the connection
            break;
        case CommandId::Font:
            // The font commands change terminal_.font in place and write nothing to the settings;
            // WriteFont does that when the frame closes. TabbedWindow compares this same field
            // afterwards to see whether the other tabs must follow.
            font.OnFont(terminal_.font);
            break;
        case CommandId::ZoomIn:
            font.Zoom(terminal_.font, 1);
            break;
        case CommandId::ZoomOut:
            font.Zoom(terminal_.font, -1);
            break;
        case CommandId::ActualSize:
            font.ActualSize(terminal_.font);
            break;
        case CommandId::Exit:
            // Asks about this terminal alone. In a window with tabs, TabbedWindow answers Exit
            // before it gets here.
            return ConfirmClose() ? FrameAction::Close : FrameAction::None;
        case CommandId::SelConnect:
            // Stopped before the dialog opens, so the tries stay ended even when the operator
            // cancels it.
            terminal_.reconnect.Stop();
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
            status.Update();
            break;
        case CommandId::CloseLogFile:
            terminal_.log.OnCloseLogFile(view_);
            status.Update();
            break;
        case CommandId::StatusBar:  // written at once
            // Switched first, then written, so the file gets the new state. The two check items
            // below go the same way.
            status.SetShown(!status.Shown());
            WriteCheckItem(terminal_.settings, kStatusBarKey, status.Shown());
            break;
        case CommandId::AutoReconnect:  // off ends the tries; written at once
            terminal_.reconnect.SetEnabled(!terminal_.reconnect.Enabled());
            WriteCheckItem(terminal_.settings, kAutoReconnectKey, terminal_.reconnect.Enabled());
            break;
        case CommandId::LogTimestamps:  // from the next line on; written at once
            terminal_.log.timestamps = !terminal_.log.timestamps;
            WriteCheckItem(terminal_.settings, kLogTimestampsKey, terminal_.log.timestamps);
            break;
        case CommandId::SaveHistoryAs:
            historySave.OnSaveHistoryAs(HistoryEncoding::Utf8, dialogs_.saveFile, terminal_.messages);
            break;
        case CommandId::SaveHistoryAsCodePage932:
            historySave.OnSaveHistoryAs(HistoryEncoding::CodePage932, dialogs_.saveFile, terminal_.messages);
            break;
        case CommandId::HistoryLines:
            OnHistoryLines();
            break;
        case CommandId::HelpContents:
            OnHelpContents(dialogs_.help, terminal_.messages.currentLanguage);
            break;
        case CommandId::About:
            OnAppAbout(dialogs_.about, terminal_.messages.currentLanguage);
            break;
        case CommandId::FileNew:
            document.OnFileNew();
            break;  // the grid and the rest stay as they are
        case CommandId::FileSave:
            document.OnFileSave(dialogs_.saveFile, terminal_.messages);
            break;
        case CommandId::EditCopy:
            editing.Copy();
            break;
        case CommandId::EditPaste:
            editing.Paste(ClipboardKind::Clipboard);
            break;
        case CommandId::StopPaste:
            editing.StopPaste();
            break;
        case CommandId::HistoryPageBack:
            rendering.ScrollPage(true);
            break;
        case CommandId::HistoryPageForward:
            rendering.ScrollPage(false);
            break;
        case CommandId::Find:
            find.Open();
            break;
        case CommandId::FindNext:
            find.Next();
            break;
        case CommandId::FindPrevious:
            find.Previous();
            break;
        default:
            break;  // the other shortcuts have no effect
    }
    return FrameAction::None;
}

// At once: the history keeps its newest lines up to the new size. Written
// only when the number changed.
void WindowedTerminal::OnHistoryLines() {
    const int current = terminal_.doc.HistoryLines();
    HistoryLinesDialog dialog(dialogs_.historyLines, current, terminal_.messages.currentLanguage);
    const std::optional<int> chosen = dialog.Run();
    // An empty result means the dialog was cancelled; it is tested first, as there is then no
    // number to compare.
    if (!chosen || *chosen == current) return;
    // Done before the command returns, because TabbedWindow then reads the document's number and
    // resizes the other tabs to it.
    rendering.ResizeHistory(*chosen);
    WriteHistoryLines(terminal_.settings, *chosen);
}

bool WindowedTerminal::OnUpdateCommand(CommandId command) const {
    switch (command) {
        case CommandId::Connect:
        case CommandId::SelConnect:
            return terminal_.view.OnUpdateConnect();
        case CommandId::Disconnect:
            // Also enabled between automatic tries, when there is no connection to end: the
            // command is then the operator's way to stop them.
            return terminal_.view.OnUpdateDisconnect() || terminal_.reconnect.Trying();
        case CommandId::OpenLogFile:
            return terminal_.log.OpenLogFileEnabled();
        case CommandId::CloseLogFile:
            return terminal_.log.CloseLogFileEnabled();
        case CommandId::Placeholder:
            return false;  // the placeholder item has no handler
        case CommandId::EditCopy:
            return editing.CanCopy();
        case CommandId::EditPaste:
            return editing.CanPaste();
        case CommandId::ZoomIn:
            return font.CanZoom(terminal_.font, 1);
        case CommandId::ZoomOut:
            return font.CanZoom(terminal_.font, -1);
        case CommandId::ActualSize:
            return !font.IsActualSize(terminal_.font);
        case CommandId::StopPaste:
            return editing.CanStopPaste();
        default:
            // A command without a case is enabled, so one that can be unavailable needs its own
            // case above.
            return true;
    }
}

bool WindowedTerminal::OnUpdateCheck(CommandId command) const {
    switch (command) {
        case CommandId::LogTimestamps:
            return terminal_.log.timestamps;
        case CommandId::AutoReconnect:
            return terminal_.reconnect.Enabled();
        case CommandId::StatusBar:
            return status.Shown();
        default:
            // Items that carry no mark end here; a new check item needs a case, or its mark never
            // shows.
            return false;
    }
}

void WindowedTerminal::OnWheel(int notches) {
    constexpr int kLinesPerNotch = 3;
    // Zero notches also choose LineForward, but the loop below then runs no step. Two notches
    // towards the operator, -2, give 3 * 2 = 6 steps forward.
    const ScrollAction step = notches > 0 ? ScrollAction::LineBack : ScrollAction::LineForward;
    for (int line = 0; line < kLinesPerNotch * (notches > 0 ? notches : -notches); ++line) rendering.OnVScroll(step, 0);
}

// The count goes on whole with its sign, so two notches are one call with 2, where the menu's Zoom
// In passes 1.
void WindowedTerminal::OnZoomWheel(int notches) { font.Zoom(terminal_.font, notches); }

std::vector<MenuEntry> WindowedTerminal::ContextMenu() const {
    // Passes itself as the CommandEnabling, so the entries take their state from OnUpdateCommand,
    // by the same rules as the menu bar.
    return ContextMenuEntries(terminal_.messages.currentLanguage, *this);
}

bool WindowedTerminal::TranslateAccelerator(const KeyChord& keys) {
    const CommandId command = vosta::TranslateAccelerator(keys);
    if (command == CommandId::None) return false;
    // A command that OnCommand leaves to its default still counts as handled: the result tells
    // that the keys are a shortcut, not that something happened.
    OnCommand(command);
    return true;
}

// For this terminal only; TabbedWindow::ConfirmClose gathers the terminals of all its tabs
// instead.
bool WindowedTerminal::ConfirmClose() { return AskBeforeExit(terminal_); }

void WindowedTerminal::WriteWindowPlacement() {
    bool maximized = false;
    // Fills `maximized` as well as returning the place, so it must run before the write. It goes
    // through shownFrame, which reaches the frame only while this tab is shown, so the exit
    // sequence belongs to the shown tab.
    const WindowPlacementFields placement = shownFrame.GetWindowPlacement(maximized);
    WriteWindowPos(terminal_.settings, placement, maximized);
}

// Writes the font as it stands, with any zoom in it.
void WindowedTerminal::WriteFont() { WriteFontSettings(terminal_.settings, kSectionFont, terminal_.font); }

void WindowedTerminal::WriteCurrentHost() {
    // The namespace is needed: the bare name would find this member, which takes no arguments, and
    // not the function that writes the settings.
    vosta::WriteCurrentHost(terminal_.settings, terminal_.view.hostAddress, terminal_.view.hostName,
                            terminal_.view.hostPort);
}

}  // namespace vosta
