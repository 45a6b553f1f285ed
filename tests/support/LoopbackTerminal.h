#pragma once
// A whole terminal as the application wires it, minus the window: a headless
// window and boxes, the socket notifications on a poll loop, the POSIX
// platform, and a fresh folder that holds the settings file and the
// transfers. Tests and benchmarks connect it to a peer over loopback.
//
//   LoopbackTerminal t;                       // the transfer directory is t.folder
//   t.view.ConnectToHost("127.0.0.1", port);
//   ASSERT_TRUE(t.RunUntil([&] { return t.RowText(0) == ">"; }));

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/VostaTerminal.h"
#include "headless/HeadlessWindow.h"
#include "os/MillisecondClock.h"
#include "os/SecondsClock.h"
#include "posix/PollLoop.h"
#include "posix/PosixPlatform.h"
#include "support/TempDirectory.h"

namespace vosta::test {

// Counts the paint pumps of waiting connects and sends, and lets a test act
// from inside such a wait.
class PaintPumpWindow : public HeadlessWindow {
public:
    void PumpPaintEvents() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
    int pumps = 0;
    std::function<void(int pumps)> onPump;
};

// The system's seconds, or a fake that moves on by `step` at every reading.
class TestClock : public SecondsClock {
public:
    long long Now() override {
        ++readings;
        if (step == 0) return system.Now();
        fake += step;
        return fake;
    }
    int step = 0;
    long long fake = 1000;
    int readings = 0;
    SystemSecondsClock system;
};

// The system's steady milliseconds until a test drives it: from Drive() on,
// the time moves only by Advance.
class TestMillisecondClock : public MillisecondClock {
public:
    long long Now() override { return driven_ ? drivenMs_ : system_.Now(); }
    void Drive() {
        drivenMs_ = system_.Now();
        driven_ = true;
    }
    void Advance(long long milliseconds) { drivenMs_ += milliseconds; }

private:
    bool driven_ = false;
    long long drivenMs_ = 0;
    SteadyMillisecondClock system_;
};

// What differs between the users of the fixture; each default is what most want.
//
//   LoopbackTerminal t(LoopbackOptions().WithoutTransferDirectory());
struct LoopbackOptions {
    LoopbackOptions& FolderIn(std::filesystem::path parent) {
        folderParent = std::move(parent);
        return *this;
    }
    LoopbackOptions& WithoutTransferDirectory() {
        transferInFolder = false;
        return *this;
    }
    LoopbackOptions& WithSockets(SocketFactory& factory) {
        sockets = &factory;
        return *this;
    }
    // A test's own time: the terminal's timers, milliseconds and local time.
    LoopbackOptions& WithTime(Timers& testTimers, MillisecondClock& testClock, WallClock& testWallClock) {
        timers = &testTimers;
        steadyClock = &testClock;
        wallClock = &testWallClock;
        return *this;
    }

    // The folder is made in this one; the system's temporary folder when empty.
    std::filesystem::path folderParent;
    // The transfer directory at the start: the folder with its "/", as after a
    // file command that named it; otherwise empty, as before any.
    bool transferInFolder = true;
    // The connection's sockets; TCP when null.
    SocketFactory* sockets = nullptr;
    // The poll loop's timers and the system's clocks when null.
    Timers* timers = nullptr;
    MillisecondClock* steadyClock = nullptr;
    WallClock* wallClock = nullptr;
};

struct LoopbackTerminal {
    static constexpr int kDefaultWaitMs = 3000;

    explicit LoopbackTerminal(const LoopbackOptions& options = {});
    // Disconnects as Com > Disconnect does, so that the peer sees the connection end.
    ~LoopbackTerminal();
    LoopbackTerminal(const LoopbackTerminal&) = delete;
    LoopbackTerminal& operator=(const LoopbackTerminal&) = delete;

    // Runs the socket notifications until done() holds; false after timeoutMs.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = kDefaultWaitMs);
    // OnChar for every byte of text.
    void Type(const std::string& text);

    std::string RowText(int row) const;       // a screen row without trailing spaces
    std::string HistoryText(int line) const;  // a history line without trailing spaces
    std::string CursorRowText() const;        // the cursor's row without trailing spaces

    PaintPumpWindow window;
    HeadlessMessageBoxes boxes;
    PollLoop loop;
    TestClock clock;                   // the system's seconds until a test sets its step
    TestMillisecondClock steadyClock;  // the system's until a test drives it
    PosixPlatform posix;
    TempDirectory folder;  // the settings file and the transfers live here
    VostaTerminal app;
    MessageCatalog& messages = app.messages;
    TerminalCore& terminal = app.terminal;
    TerminalView& view = app.view;
    TransferProtocol& transfer = app.transfer;
    TerminalDocument& doc = app.doc;
};

}  // namespace vosta::test
