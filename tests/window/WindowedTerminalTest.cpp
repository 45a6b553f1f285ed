// The terminal as the window program drives it: start-up reading the
// settings in order, the menu items' enabling and commands, the frame's
// shortcuts, the title after each paint, and what the frame's close writes.

#include "window/WindowedTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/VirtualKeys.h"
#include "headless/SettingsFileName.h"
#include "os/SettingsStore.h"
#include "support/TransferPackets.h"
#include "support/WindowedRig.h"
#include "window/MenuTable.h"

namespace vosta::test {
namespace {

TEST(WindowedTerminalTest, StartUpReadsTheDocumentThenTheFrameThenTheView) {
    WindowedRig w(
        "[Settings]\r\nLanguage=0\r\nPort=COM3\r\nWindowPos=0,1,-1,-1,-1,-1,5,6,805,606\r\n"
        "IPAddress=10.0.0.5\r\nIPName=RC01\r\nPortNo=2323\r\n"
        "[Font]\r\nHeight=-20\r\nWeight=700\r\nFaceName=Courier\r\n");
    w.shell.CreateDocument();
    EXPECT_EQ(w.app.messages.currentLanguage, Language::Japanese);
    EXPECT_STREQ(w.app.doc.serialPort, "COM3");
    const std::optional<WindowPlacementFields> placement = w.shell.FramePlacement();
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->left, 5);
    EXPECT_EQ(placement->bottom, 606);

    w.app.doc.cursorRow = 7;
    w.shell.CreateView();
    ASSERT_EQ(w.fonts.created.size(), 1u);
    EXPECT_EQ(w.fonts.created[0].height, -20);
    EXPECT_EQ(w.fonts.created[0].weight, 700);
    EXPECT_STREQ(w.fonts.created[0].faceName, "Courier");
    EXPECT_EQ(w.fonts.created[0].charSet, kShiftJisCharSet);  // never saved: the built-in value
    EXPECT_EQ(w.app.doc.cellWidth, 8);
    EXPECT_EQ(w.app.doc.cellHeight, 17);
    EXPECT_EQ(w.app.view.hostAddress, "10.0.0.5");
    EXPECT_EQ(w.app.view.hostName, "RC01");
    EXPECT_EQ(w.app.view.hostPort, 2323);
    EXPECT_EQ(w.app.doc.cursorRow, 0);
    EXPECT_EQ(w.headless.window.horizontal.max, 79);
}

TEST(WindowedTerminalTest, AFrameWithoutAParsablePlacementTakesTheDefault) {
    WindowedRig w("[Settings]\r\nWindowPos=165,85\r\n");
    EXPECT_FALSE(w.shell.FramePlacement().has_value());
}

TEST(WindowedTerminalTest, ItemsAreEnabledByTheirUpdateHandlers) {
    const struct {
        CommandId command;
        bool whileConnected, whileIdle;
    } cases[] = {
        {CommandId::Connect, false, true},       {CommandId::SelConnect, false, true},
        {CommandId::Disconnect, true, false},    {CommandId::OpenLogFile, true, true},
        {CommandId::CloseLogFile, false, false}, {CommandId::Placeholder, false, false},
        {CommandId::Font, true, true},           {CommandId::Exit, true, true},
        {CommandId::Options, true, true},        {CommandId::HelpContents, true, true},
        {CommandId::About, true, true},          {CommandId::ZoomIn, true, true},
        {CommandId::ZoomOut, true, true},        {CommandId::ActualSize, false, false},
    };
    WindowedRig w;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        EXPECT_EQ(w.shell.OnUpdateCommand(c.command), c.whileConnected);
    }
    w.shell.OnCommand(CommandId::Disconnect);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        EXPECT_EQ(w.shell.OnUpdateCommand(c.command), c.whileIdle);
    }
}

TEST(WindowedTerminalTest, EachDialogCommandShowsItsDialogInTheLanguage) {
    const struct {
        CommandId command;
        const char* english;
        const char* japanese;
    } cases[] = {
        {CommandId::Options, "editor 113", "editor 112"},
        {CommandId::SelConnect, "selconnect 119", "selconnect 118"},
        {CommandId::OpenLogFile, "save Open Log File.",
         "save \x83\x8d\x83O\x83t\x83@\x83"
         "C\x83\x8b\x82\xf0\x8aJ\x82\xad"},
        {CommandId::FileSave, "save Save As", "save \x96\xbc\x91\x4f\x82\xf0\x95\x74\x82\xaf\x82\xc4\x95\xdb\x91\xb6"},
        {CommandId::HelpContents, "help VOSTATCPE.HLP", "help VOSTATCPJ.HLP"},
        {CommandId::About, "about 103 VostaTCP Version VSTTCP00-05", "about 100 VostaTCP Version VSTTCP00-05"},
    };
    for (const auto& c : cases) {
        for (const Language language : {Language::English, Language::Japanese}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.command)) +
                         (language == Language::English ? " in English" : " in Japanese"));
            WindowedRig w;
            w.app.messages.currentLanguage = language;
            EXPECT_EQ(w.shell.OnCommand(c.command), FrameAction::None);
            EXPECT_EQ(w.dialogs.shown,
                      std::vector<std::string>{language == Language::English ? c.english : c.japanese});
            EXPECT_TRUE(w.headless.boxes.shown.empty());
            EXPECT_TRUE(w.app.doc.connected);  // cancelled: no connection was made or ended
        }
    }
}

TEST(WindowedTerminalTest, CloseLogFileClosesAndDropsTheMarkerAtOnce) {
    WindowedRig w;
    w.shell.CreateView();
    ASSERT_TRUE(w.app.log.Open(w.dir.PathOf("run.log")));
    EXPECT_FALSE(w.shell.OnUpdateCommand(CommandId::OpenLogFile));
    EXPECT_TRUE(w.shell.OnUpdateCommand(CommandId::CloseLogFile));
    const int repaints = w.headless.window.directPaints;
    w.shell.OnCommand(CommandId::CloseLogFile);
    EXPECT_FALSE(w.app.log.IsOpen());
    EXPECT_EQ(w.headless.window.directPaints, repaints + 1);
    EXPECT_TRUE(w.shell.OnUpdateCommand(CommandId::OpenLogFile));
    EXPECT_FALSE(w.shell.OnUpdateCommand(CommandId::CloseLogFile));
    EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(WindowedTerminalTest, TheFrameTakesItsShortcutsAndLeavesTheRest) {
    const struct {
        KeyChord keys;
        bool taken;
    } cases[] = {
        {{CharacterKey('C'), true, false, false}, true},
        {{CharacterKey('N'), true, false, false}, true},
        {{CharacterKey('O'), true, false, false}, true},
        {{CharacterKey('S'), true, false, false}, true},
        {{CharacterKey('V'), true, false, false}, true},
        {{CharacterKey('X'), true, false, false}, true},
        {{CharacterKey('Z'), true, false, false}, true},
        {{VirtualKey::Backspace, true, false, false}, true},
        {{VirtualKey::Delete, false, false, true}, true},
        {{VirtualKey::Insert, false, false, true}, true},
        {{VirtualKey::Insert, false, true, false}, true},
        {{VirtualKey::F6, false, false, false}, true},
        {{VirtualKey::F6, false, false, true}, true},
        {{VirtualKey::F3, false, false, false}, true},
        {{VirtualKey::F3, false, false, true}, true},
        {{VirtualKey::PageUp, false, true, false}, true},
        {{VirtualKey::PageDown, false, true, false}, true},
        // Not in the table: Ctrl+C reaches the controller; other chords go their way.
        {{CharacterKey('C'), false, true, false}, false},
        {{CharacterKey('C'), true, false, true}, false},
        {{CharacterKey('F'), true, false, false}, false},
        {{VirtualKey::Delete, false, false, false}, false},
        {{VirtualKey::Insert, false, false, false}, false},
        {{VirtualKey::F6, false, true, false}, false},
        {{VirtualKey::F3, false, true, false}, false},
        {{VirtualKey::F3, true, false, false}, false},
        {{VirtualKey::Left, true, false, false}, false},
        {{VirtualKey::PageUp, true, false, false}, false},
        {{VirtualKey::PageDown, false, false, false}, false},
    };
    WindowedRig w;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.keys.virtualKey) << " alt " << c.keys.alt
                                          << " ctrl " << c.keys.ctrl << " shift " << c.keys.shift);
        EXPECT_EQ(w.shell.TranslateAccelerator(c.keys), c.taken);
    }
    // None of them did anything but Alt+S, which asked for a file name, and
    // F3, which with no text to look for showed the find bar: no box, still
    // connected, nothing sent.
    EXPECT_EQ(w.dialogs.shown, std::vector<std::string>{"save Save As"});
    EXPECT_TRUE(w.shell.find.Shown());
    EXPECT_TRUE(w.headless.boxes.shown.empty());
    EXPECT_TRUE(w.app.doc.connected);
    EXPECT_EQ(w.headless.line.sent, "");
}

TEST(WindowedTerminalTest, FirstPaintSetsTheBareNameThenTheTitleFollowsTheState) {
    WindowedRig w;
    w.shell.CreateView();
    w.Paint();
    ASSERT_EQ(w.frame.titles.size(), 1u);
    EXPECT_EQ(w.frame.titles[0], "Tarnholm Robot Terminal VostaTCP");
    w.Paint();
    ASSERT_EQ(w.frame.titles.size(), 2u);
    // Connected to the headless line's host, the current host's fields.
    EXPECT_EQ(w.frame.titles[1].rfind("Tarnholm Robot Terminal VostaTCP - [111.111.111.111\x81\x46IPNAME] - [", 0), 0u);
    w.Paint();
    EXPECT_EQ(w.frame.titles.size(), 2u);  // unchanged: not set again
    w.shell.OnCommand(CommandId::Disconnect);
    w.Paint();
    ASSERT_EQ(w.frame.titles.size(), 3u);
    EXPECT_EQ(w.frame.titles[2].find("111.111.111.111"), std::string::npos);
}

// The item of a command in a bar the frame was given.
const MenuEntry* EntryOf(const std::vector<MenuEntry>& bar, CommandId command) {
    for (const MenuEntry& entry : bar) {
        if (entry.kind == MenuEntryKind::Item && entry.command == command) return &entry;
    }
    return nullptr;
}

TEST(WindowedTerminalTest, TheFrameGetsThePlaceholderThenOnceTheBarOfTheLanguageWithItsItemsEnabling) {
    WindowedRig w("[Settings]\r\nLanguage=0\r\n");
    w.shell.CreateDocument();
    w.shell.CreateFrameMenu();
    ASSERT_EQ(w.frame.menus.size(), 1u);
    ASSERT_EQ(w.frame.menus[0].size(), 1u);
    EXPECT_EQ(w.frame.menus[0][0].caption, " ");
    EXPECT_FALSE(w.frame.menus[0][0].enabled);  // the placeholder item has no handler

    w.shell.OnIdle();
    w.shell.OnIdle();
    ASSERT_EQ(w.frame.menus.size(), 2u);
    const std::vector<MenuEntry>& bar = w.frame.menus[1];
    EXPECT_EQ(bar.at(0).caption, "\xcc\xa7\xb2\xd9(&F)");  // ﾌｧｲﾙ(&F): Japanese, the mnemonic rendered
    // The headless terminal is connected: the handlers' answers of that state.
    const struct {
        CommandId command;
        bool enabled;
    } items[] = {
        {CommandId::Connect, false},    {CommandId::SelConnect, false},   {CommandId::Disconnect, true},
        {CommandId::OpenLogFile, true}, {CommandId::CloseLogFile, false}, {CommandId::Exit, true},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(static_cast<int>(item.command));
        const MenuEntry* entry = EntryOf(bar, item.command);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->enabled, item.enabled);
    }
}

TEST(WindowedTerminalTest, ExitAsksAndTheCloseWritesFrameViewAndDocumentSettings) {
    WindowedRig w;
    w.shell.CreateDocument();
    w.shell.CreateView();
    w.shell.OnCommand(CommandId::Disconnect);
    w.headless.boxes.answers = {BoxAnswer::No, BoxAnswer::Yes};
    EXPECT_EQ(w.shell.OnCommand(CommandId::Exit), FrameAction::None);  // No: the program goes on
    EXPECT_FALSE(w.dir.Exists(kSettingsFileName));
    EXPECT_EQ(w.shell.OnCommand(CommandId::Exit), FrameAction::Close);
    ASSERT_EQ(w.headless.boxes.shown.size(), 2u);
    EXPECT_EQ(w.headless.boxes.shown[1].text, "OK to close VostaTCP ?");
    EXPECT_EQ(w.headless.boxes.shown[1].style, BoxStyle::YesNo);

    w.frame.maximized = true;
    w.shell.CloseFrame();
    // The frame's placement first, then the current host (no font was ever
    // chosen, so section "Font" is left out), then the document's keys.
    EXPECT_EQ(w.dir.Read(kSettingsFileName),
              "[Settings]\r\nWindowPos=2,1,-1,-1,-1,-1,10,20,650,470\r\n"
              "IPAddress=111.111.111.111\r\nIPName=IPNAME\r\nPortNo=23\r\n"
              "Language=1\r\nPort=COM1\r\n");
}

// File > Exit during a save asks at once whether to abort it, without the
// probe; Yes closes the frame the way every exit does, and the close ends
// the transfer with the connection.
TEST(WindowedTerminalTest, ExitDuringASaveAsksToAbortAndTheCloseEndsTheTransfer) {
    WindowedRig w;
    w.shell.CreateDocument();
    w.shell.CreateView();
    w.app.transfer.SetTransferDirectory(w.dir.WithSlash());
    w.headless.Receive(Packet('B', "p.as") + Packet('D', "10 END\r\n"));
    ASSERT_TRUE(w.app.transfer.File().IsOpen());
    w.headless.line.sent.clear();

    w.headless.boxes.answers = {BoxAnswer::No, BoxAnswer::Yes};
    EXPECT_EQ(w.shell.OnCommand(CommandId::Exit), FrameAction::None);
    EXPECT_EQ(w.shell.OnCommand(CommandId::Exit), FrameAction::Close);
    ASSERT_EQ(w.headless.boxes.shown.size(), 2u);
    EXPECT_EQ(w.headless.boxes.shown[0].text, "Now opreating. Abort ?");
    EXPECT_EQ(w.headless.boxes.shown[1].text, "Now opreating. Abort ?");
    EXPECT_EQ(w.headless.line.sent, "");  // no CR LF of the probe
    EXPECT_TRUE(w.app.transfer.File().IsOpen());

    w.shell.CloseFrame();
    EXPECT_FALSE(w.app.doc.connected);
    EXPECT_FALSE(w.app.transfer.File().IsOpen());
}

// A settings file over 1 MiB is none the program wrote: the whole run goes
// on its defaults, says so once, and leaves the file as it was through the
// host dialogs' OK, a check item and the exit's writes.
TEST(WindowedTerminalTest, ASettingsFileOverOneMebibyteIsLeftAloneForTheWholeRun) {
    std::string ini =
        "[Settings]\r\nLanguage=0\r\nPort=COM3\r\nWindowPos=0,1,-1,-1,-1,-1,5,6,805,606\r\n"
        "IPAddress=10.0.0.5\r\nIPName=RC01\r\nPortNo=2323\r\nStatusBar=0\r\nAutoReconnect=1\r\n"
        "IPAddress(0)=10.0.0.1\r\nIPName(0)=ONE\r\n[Font]\r\nHeight=-20\r\n";
    while (ini.size() <= kSettingsFileSizeLimit) ini += ";" + std::string(78, 'x') + "\r\n";
    WindowedRig w(ini);
    w.dialogs.okHostDialogs = true;

    w.shell.CreateDocument();
    ASSERT_EQ(w.headless.boxes.shown.size(), 1u);
    EXPECT_EQ(w.headless.boxes.shown[0].text, w.app.messages.GetMessageText(kSettingsFileTooLarge));
    EXPECT_EQ(w.headless.boxes.shown[0].style, BoxStyle::Ok);
    EXPECT_EQ(w.app.messages.currentLanguage, Language::English);
    EXPECT_STREQ(w.app.doc.serialPort, "COM1");
    const std::optional<WindowPlacementFields> placement = w.shell.FramePlacement();
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->left, 165);
    w.shell.CreateFrameMenu();
    EXPECT_TRUE(w.shell.status.Shown());
    w.shell.CreateView();
    EXPECT_EQ(w.fonts.created.at(0).height, BuiltInLogFont().height);
    EXPECT_EQ(w.app.view.hostAddress, "111.111.111.111");
    EXPECT_EQ(w.app.view.hostPort, 23);
    EXPECT_FALSE(w.app.reconnect.Enabled());

    w.shell.OnCommand(CommandId::Options);  // OK writes all 512 host keys
    EXPECT_TRUE(w.dialogs.form.rows.empty());
    w.shell.OnCommand(CommandId::Disconnect);
    w.shell.OnCommand(CommandId::SelConnect);  // OK writes the current host, then connects
    EXPECT_EQ(w.dialogs.form.address, " ");
    w.shell.OnCommand(CommandId::StatusBar);
    w.app.font.height = -16;  // a font chosen in this run
    w.shell.CloseFrame();

    EXPECT_EQ(w.dir.Read(kSettingsFileName), ini);
    EXPECT_EQ(w.dir.Names().size(), 1u);           // no temporary beside it
    ASSERT_EQ(w.headless.boxes.shown.size(), 1u);  // told once
}

TEST(WindowedTerminalTest, CloseWhileConnectedDisconnectsBeforeTheViewWrites) {
    WindowedRig w;
    w.shell.CreateView();
    w.app.font.height = -16;  // a font chosen in this run
    w.shell.CloseFrame();
    EXPECT_FALSE(w.app.doc.connected);
    EXPECT_FALSE(w.app.view.socket);
    const std::string ini = w.dir.Read(kSettingsFileName);
    EXPECT_NE(ini.find("[Font]\r\nHeight=-16\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vosta::test
