// View > Zoom In, Zoom Out and Actual Size and Ctrl+wheel as the window
// program drives them: a pixel of character height a step within the font
// dialog's sizes, the items enabled where a step would change the size, the
// plain wheel still the history's, and what the exit stores: the zoomed
// height as the font dialog stores its choice, or nothing once Actual Size
// went back to a font never chosen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/SettingsFileName.h"
#include "support/WindowedRig.h"

namespace vosta::test {
namespace {

struct Zooming : WindowedRig {
    explicit Zooming(const std::string& settings = "") : WindowedRig(settings) {
        shell.CreateDocument();
        shell.CreateView();
        Paint();
    }
    int Height() const { return fonts.created.back().height; }
    // Which of Zoom In, Zoom Out and Actual Size are enabled.
    std::vector<bool> Enabled() const {
        return {shell.OnUpdateCommand(CommandId::ZoomIn), shell.OnUpdateCommand(CommandId::ZoomOut),
                shell.OnUpdateCommand(CommandId::ActualSize)};
    }
    std::string FontSection() {
        shell.OnCommand(CommandId::Disconnect);
        shell.CloseFrame();
        const std::string ini = dir.Read(kSettingsFileName);
        const size_t at = ini.find("[Font]");
        if (at == std::string::npos) return "";
        return ini.substr(at, ini.find("[", at + 1) - at);
    }
};

TEST(ZoomTest, CtrlWheelAndTheMenuStepAPixelAndActualSizeGoesBack) {
    Zooming z;  // no font chosen: height 0, 16 pixels
    EXPECT_EQ(z.Enabled(), (std::vector<bool>{true, true, false}));
    z.shell.OnZoomWheel(2);  // two notches away from the operator
    EXPECT_EQ(z.Height(), -18);
    EXPECT_EQ(z.app.font.height, -18);
    z.shell.OnCommand(CommandId::ZoomOut);
    EXPECT_EQ(z.Height(), -17);
    z.shell.OnZoomWheel(-3);
    EXPECT_EQ(z.Height(), -14);
    z.shell.OnCommand(CommandId::ZoomIn);
    EXPECT_EQ(z.Height(), -15);
    EXPECT_EQ(z.Enabled(), (std::vector<bool>{true, true, true}));
    // The plain wheel scrolls the history and leaves the font.
    const size_t made = z.fonts.created.size();
    z.shell.OnWheel(1);
    EXPECT_EQ(z.fonts.created.size(), made);
    EXPECT_TRUE(z.app.terminal.scroll.HistoryShown());

    z.shell.OnCommand(CommandId::ActualSize);
    EXPECT_EQ(z.Height(), 0);
    EXPECT_EQ(z.Enabled(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(z.FontSection(), "");  // back to no font chosen: nothing stored
}

TEST(ZoomTest, TheZoomedHeightIsStoredAsTheDialogStoresItsChoice) {
    Zooming z(
        "[Font]\r\nHeight=-20\r\nWeight=700\r\nItalic=0\r\nUnderline=0\r\nPitchAndFamily=49\r\nFaceName=Courier\r\n");
    z.shell.OnCommand(CommandId::ZoomIn);
    z.shell.OnCommand(CommandId::ZoomIn);
    EXPECT_EQ(z.fonts.created.back().weight, 700);  // only the height changes
    EXPECT_STREQ(z.fonts.created.back().faceName, "Courier");
    EXPECT_EQ(z.FontSection(),
              "[Font]\r\nHeight=-22\r\nWeight=700\r\nItalic=0\r\nUnderline=0\r\nPitchAndFamily=49\r\n"
              "FaceName=Courier\r\n");
    // The next start takes that height as its actual size: the one it had
    // before the zoom is not kept.
    Zooming next(z.dir.Read(kSettingsFileName));
    EXPECT_EQ(next.Height(), -22);
    EXPECT_FALSE(next.shell.OnUpdateCommand(CommandId::ActualSize));
}

TEST(ZoomTest, AtTheDialogsSizesTheStepThatWayIsDisabledAndMakesNoFont) {
    const struct {
        int height;
        CommandId command;
        std::vector<bool> enabled;  // Zoom In, Zoom Out, Actual Size
    } cases[] = {
        {-RecordingFonts::kDialogPixels.largest, CommandId::ZoomIn, {false, true, false}},
        {-RecordingFonts::kDialogPixels.smallest, CommandId::ZoomOut, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Zooming z("[Font]\r\nHeight=" + std::to_string(c.height) + "\r\n");
        EXPECT_EQ(z.Enabled(), c.enabled);
        const size_t made = z.fonts.created.size();
        const long long repaints = z.headless.window.erasingRepaints;
        z.shell.OnCommand(c.command);
        z.shell.OnZoomWheel(c.command == CommandId::ZoomIn ? 1 : -1);
        EXPECT_EQ(z.fonts.created.size(), made);
        EXPECT_EQ(z.headless.window.erasingRepaints, repaints);
    }
}

}  // namespace
}  // namespace vosta::test
