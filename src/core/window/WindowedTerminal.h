#pragma once
// The terminal as the windowed program runs it, on the composition root: the
// start-up steps of the document, the frame and the view; the view window's
// handlers (paint with the title, scroll, focus, keys, font); the menu
// commands with their update handlers and the frame's shortcuts; the find
// bar; the application's idle hook and exit question; and the writes when
// the frame closes. The front end forwards its events here and draws what it is told.

#include <optional>

#include "app/VostaTerminal.h"
#include "files/DocumentSave.h"
#include "files/HistorySave.h"
#include "files/LogFile.h"
#include "hosts/HostDialog.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"
#include "hosts/ViewHostConnector.h"
#include "settings/WindowPosSettings.h"
#include "view/ClipboardEditing.h"
#include "view/ViewFont.h"
#include "view/ViewRendering.h"
#include "window/AboutDialog.h"
#include "window/Accelerators.h"
#include "window/CommandIds.h"
#include "window/Exit.h"
#include "window/FindBar.h"
#include "window/Help.h"
#include "window/HistoryLinesDialog.h"
#include "window/LanguageMenu.h"
#include "window/ShownTabFrame.h"
#include "window/StatusBar.h"
#include "window/TabLabel.h"
#include "window/WindowTitle.h"

namespace vosta {

// What the front end does after a menu command.
enum class FrameAction { None, Close };

// The front end's dialogs that the menu commands show: the two host
// dialogs, the save-file dialog (of the log file, the document's Save and
// Save History As), the help window, the About box and the form of View >
// History Lines; and its conversion of the grid's text to UTF-8.
struct FrameDialogs {
    HostDialogRunner& hostDialogs;
    SaveFileDialog& saveFile;
    HelpViewer& help;
    AboutBox& about;
    HistoryLinesForm& historyLines;
    TextConversion& textConversion;
};

class WindowedTerminal : private ExitParticipants, private CommandEnabling {
public:
    WindowedTerminal(VostaTerminal& terminal, FrameWindow& frame, WindowServices& view, CaretDisplay& caret,
                     FontServices& fonts, FrameDialogs dialogs);

    // ---- start-up, in this order (the frame's window is made only after
    // the document, though its object may exist before)
    // The document's creation: "Language" and "Port".
    void CreateDocument() { terminal_.ReadDocumentSettings(); }
    // The frame's creation: "WindowPos", or nullopt for the system's default
    // place and size; then the placeholder bar and "StatusBar", whether the
    // status bar shows.
    std::optional<WindowPlacementFields> FramePlacement() const { return ReadWindowPos(terminal_.settings); }
    void CreateFrameMenu();
    // The view window's creation: the font description and the current host,
    // the font and the cell, then the cursor, the history fields and the bars.
    void CreateView();
    // Instead of CreateView for a terminal opened in a tab beside `shown`:
    // that one's settings (VostaTerminal::CopyStartSettingsOf) and font, the
    // host given as the current one; then the cursor, history and bars as
    // CreateView makes them. Nothing is read from the settings file or
    // written to it.
    void CreateViewBeside(const WindowedTerminal& shown, const HostEntry& host);
    // Com > Connect in New Tab's dialog: Sel Connect's, opened on the host
    // list's first entry, selected and filled in; it writes nothing. The
    // host chosen with OK, or nothing.
    std::optional<HostEntry> ChooseHostForNewTab();
    // The reset and connect of Com > Connect, to the current host.
    void ConnectToCurrentHost() {
        terminal_.reconnect.Stop();
        connector_.ResetAndConnect();
    }
    // Another tab's font changed (View > Font, Zoom In, Zoom Out, Actual
    // Size): the window has one font, so this tab takes it too.
    void FollowFont(const WindowedTerminal& other) {
        terminal_.font = other.terminal_.font;
        font.Follow(other.font, terminal_.font);
    }

    // ---- the view window
    // The paint: relayout, the 50 rows, the caret, then the title and, at
    // most ten times a second, the status bar.
    void OnPaint(int clientWidth, int clientHeight, RowPainter& painter);
    void OnVScroll(ScrollAction action, int thumbPosition) { rendering.OnVScroll(action, thumbPosition); }
    void OnHScroll(ScrollAction action, int thumbPosition, int clientWidth) {
        rendering.OnHScroll(action, thumbPosition, clientWidth);
    }
    void OnSetFocus() { rendering.OnSetFocus(); }
    void OnKillFocus() { rendering.OnKillFocus(); }
    void OnKeyDown(VirtualKey key) { terminal_.view.OnKeyDown(key); }
    // A paste running takes Escape and Ctrl+C first (ClipboardEditing).
    void OnChar(int c) {
        if (!editing.OnTypedCharacter(c)) terminal_.view.OnChar(c);
    }
    // The wheel over the text: each notch (positive away from the operator)
    // three of the vertical bar's line steps back, negative on.
    void OnWheel(int notches);
    // Ctrl+wheel: each notch away from the operator a zoom step larger,
    // towards a step smaller (View > Zoom In and Zoom Out).
    void OnZoomWheel(int notches);
    // The mouse over the text; the middle button pastes the primary selection.
    void OnLeftButtonDown(int x, int y, int clicks) { editing.OnLeftButtonDown(x, y, clicks); }
    void OnLeftButtonDrag(int x, int y) { editing.OnLeftButtonDrag(x, y); }
    void OnLeftButtonUp() { editing.OnLeftButtonUp(); }
    void OnMiddleButtonUp() { editing.Paste(ClipboardKind::Primary); }
    // The right button's menu: Copy, Paste and Stop Paste, enabled as they are now.
    std::vector<MenuEntry> ContextMenu() const;
    // The front end's clipboards.
    void AttachClipboard(Clipboard& clipboard) { editing.Attach(clipboard); }
    void OnUnrepresentableChar() { terminal_.view.OnUnrepresentableChar(); }

    // ---- commands
    // A menu command or a shortcut's command; a dialog's command returns
    // once its dialog has closed. File > Exit asks first and answers Close
    // when the operator said Yes.
    FrameAction OnCommand(CommandId command);
    // Whether the item of the command is enabled now.
    bool OnUpdateCommand(CommandId command) const;
    // Whether the check item of the command shows its mark now.
    bool OnUpdateCheck(CommandId command) const;
    // True when the keys are one of the frame's shortcuts; its command has run.
    bool TranslateAccelerator(const KeyChord& keys);

    // ---- the application
    // The first idle moment installs the menu bar.
    void OnIdle() { menu.OnIdle(); }
    // The window's close (close box, Alt+F4) and File > Exit: probes the
    // controller and asks; true when the frame goes on to close.
    bool ConfirmClose();
    // The frame closes: the automatic tries end; "WindowPos"; the view
    // disconnects and writes the font and the current host; the document
    // writes "Language" and "Port".
    void CloseFrame() {
        terminal_.reconnect.Stop();
        RunExitSequence(*this);
    }

    VostaTerminal& Terminal() { return terminal_; }
    const VostaTerminal& Terminal() const { return terminal_; }

    // Whether this tab's controller may wait a frame before its next bytes
    // are read: the tab is not shown (nobody sees them sooner), and nothing
    // waits on an answer, neither a transfer (open, or a packet begun) nor
    // a paste that goes at the pace of the echo.
    bool ReadsMayWaitAFrame() const {
        return !shownFrame.Shown() && !terminal_.transfer.File().IsOpen() && terminal_.transfer.ReaderState() == 0 &&
               !editing.Queue().Pending();
    }

    // The frame as this tab sees it: reached only while the tab is shown.
    ShownTabFrame shownFrame;
    ViewRendering rendering;
    ViewFont font;
    WindowTitle title;
    LanguageMenu menu;
    // The document's Save and New, with the file it was saved to.
    DocumentSave document;
    // File > Save History As, both encodings.
    HistorySave historySave;
    // The host list of both host dialogs, with their selection and flags.
    HostList hosts;
    // The selection, Copy and Paste.
    ClipboardEditing editing;
    StatusBar status;
    // View > Find, F3 and Shift+F3: the text sought, shown in the view.
    FindBar find;
    // The tab's label: the host and how it stands.
    TabLabel label;

private:
    // CommandEnabling: the update handlers, for the bars' first state.
    bool IsEnabled(CommandId command) const override { return OnUpdateCommand(command); }
    bool IsChecked(CommandId command) const override { return OnUpdateCheck(command); }

    void OnHistoryLines();

    // ExitParticipants
    void WriteWindowPlacement() override;
    bool IsConnected() const override { return terminal_.doc.connected; }
    void DisconnectAndRedraw() override { terminal_.view.DisconnectAndRedraw(); }
    void WriteFont() override;
    void WriteCurrentHost() override;
    void WriteLanguageAndPort() override { terminal_.WriteDocumentSettings(); }

    VostaTerminal& terminal_;
    WindowServices& view_;
    FrameDialogs dialogs_;
    SettingsFileHostSettings hostSettings_;
    ViewHostConnector connector_;
};

}  // namespace vosta
