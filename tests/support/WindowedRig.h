#pragma once
// The windowed terminal as the front end drives it, without a front end: a
// headless terminal connected to its in-memory line, in a folder of its own,
// and the frame, caret, fonts and dialogs that a window system would give
// it, each keeping what the terminal asked of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/HeadlessTerminal.h"
#include "hosts/HostDialog.h"
#include "hosts/HostDialogControls.h"
#include "support/TempDirectory.h"
#include "support/ViewFakes.h"
#include "window/WindowedTerminal.h"

namespace vosta::test {

// The main frame: the titles, menu bars, status bar lines and find bars it
// was given and whether its status bar was shown; its placement as the test sets it.
class RecordingFrame : public FrameWindow {
public:
    void SetWindowText(const std::string& text) override { titles.push_back(text); }
    void SetMenu(const std::vector<MenuEntry>& bar) override { menus.push_back(bar); }
    WindowPlacementFields GetWindowPlacement(bool& isMaximized) const override {
        isMaximized = maximized;
        return placement;
    }
    void ShowStatusBar(bool shown) override { statusShown.push_back(shown); }
    void SetStatusLine(const StatusLine& line) override { statusLines.push_back(line); }
    void ShowFindBar(const FindBarState& state, bool focusField) override {
        findBars.push_back(state);
        findFocus.push_back(focusField);
    }

    std::vector<std::string> titles;
    std::vector<std::vector<MenuEntry>> menus;
    std::vector<bool> statusShown;
    std::vector<StatusLine> statusLines;
    std::vector<FindBarState> findBars;
    std::vector<bool> findFocus;  // whether each push put the typing into the bar's field
    WindowPlacementFields placement{0, 1, -1, -1, -1, -1, 10, 20, 650, 470};
    bool maximized = false;
};

// Every font is made, and measures a cell of kCell; the ones made are kept.
// A height of 0 is kDefaultPixels high, and the dialog's sizes run from
// kDialogPixels.smallest to kDialogPixels.largest.
class RecordingFonts : public FontServices {
public:
    static constexpr CellSize kCell{8, 17};
    static constexpr int kDefaultPixels = 16;
    static constexpr PixelRange kDialogPixels{11, 48};

    bool ChooseFont(LogFont&) override { return false; }
    bool CreateFont(const LogFont& font) override {
        created.push_back(font);
        return true;
    }
    CellSize MeasureCell() override { return kCell; }
    int CharacterPixels(const LogFont& font) const override {
        return font.height == 0 ? kDefaultPixels : (font.height < 0 ? -font.height : font.height);
    }
    PixelRange DialogPixels() const override { return kDialogPixels; }

    std::vector<LogFont> created;
};

// A host dialog's form that shows nothing and keeps what it was pushed.
class BlankHostForm : public HostDialogControls {
public:
    void ShowRows(const std::vector<std::string>& shownRows, int) override { rows = shownRows; }
    void ShowAddress(const std::string& text) override { address = text; }
    void ShowName(const std::string&) override {}
    void LimitAddressText(int) override {}
    void LimitNameText(int) override {}
    std::vector<std::string> rows;
    std::string address;
};

// The grid's text to UTF-8 through glibc's iconv, as the Qt front end does.
class IconvTextConversion : public TextConversion {
public:
    std::string Utf8FromCodePage932(std::string_view bytes) override;
};

// The front end's dialogs; what each command asked for is kept as a line
// ("editor 113", "save Open Log File.", "history lines 200", ...). The host
// dialogs are closed with OK when okHostDialogs is set; the save-file dialog
// chooses savePath when it is set; the history lines form types
// historyLinesTyped and presses OK when it is set; else they are cancelled.
class RecordingDialogs : public HostDialogRunner,
                         public SaveFileDialog,
                         public HelpViewer,
                         public AboutBox,
                         public HistoryLinesForm {
public:
    void Run(HistoryLinesDialog& dialog) override;
    void EnableOk(bool enabled) override { okEnabled = enabled; }
    std::optional<std::string> historyLinesTyped;
    bool okEnabled = false;  // as last pushed
    std::string savePath;
    IconvTextConversion conversion;
    void RunHostListDialog(HostListDialog& dialog) override;
    void RunSelConnectDialog(SelConnectDialog& dialog) override;
    bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) override;
    void ShowContents(const char* fileName) override;
    void RunAbout(const AboutDialogTemplate& box) override;
    FrameDialogs All() { return {*this, *this, *this, *this, *this, conversion}; }
    std::vector<std::string> shown;
    bool okHostDialogs = false;
    BlankHostForm form;  // the last host dialog's

private:
    void Answer(HostDialog& dialog);
};

// The rig itself; settings, when given, are the settings file's text before
// the start; timers, when given, the core's timers (else the poll loop's).
struct WindowedRig {
    explicit WindowedRig(const std::string& settings = "", Timers* timers = nullptr);

    // A paint of a client area (by default 80 columns and 25 rows of cells).
    void Paint(int clientWidth = 80 * RecordingFonts::kCell.width,
               int clientHeight = 25 * RecordingFonts::kCell.height);

    TempDirectory dir;
    HeadlessTerminal headless;
    RecordingFrame frame;
    NoCaret caret;
    RecordingFonts fonts;
    RecordingDialogs dialogs;
    WindowedTerminal shell{headless.app, frame, headless.window, caret, fonts, dialogs.All()};
    VostaTerminal& app = headless.app;
};

}  // namespace vosta::test
