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
#include "window/StatusBar.h"
#include "window/WindowTitle.h"

namespace vosta {

// The main frame as the core uses it.
class FrameWindow : public MainWindowText, public MainFrameMenu, public StatusBarDisplay, public FindBarDisplay {
public:
    // The frame's placement now, for "WindowPos", and whether it is maximized.
    virtual WindowPlacementFields GetWindowPlacement(bool& maximized) const = 0;
};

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
    FrameWindow& frame_;
    WindowServices& view_;
    FrameDialogs dialogs_;
    SettingsFileHostSettings hostSettings_;
    ViewHostConnector connector_;
};

}  // namespace vosta
