#pragma once
// A terminal view on a headless window whose socket notifications run on a
// poll loop, beside a ScriptedPeer to connect to: the whole connection path
// of the terminal over a real loopback socket, for tests.
//
//   ScriptedPeerView t;
//   ASSERT_TRUE(t.Connect());               // the peer has the offer FF FB 18
//   t.peer.Send(">");
//   ASSERT_TRUE(t.RunUntil([&] { return t.RowText(0) == ">"; }));

#include <functional>
#include <string>

#include "app/VostaTerminal.h"
#include "os/SecondsClock.h"
#include "headless/HeadlessWindow.h"
#include "posix/PollLoop.h"
#include "posix/PosixPlatform.h"
#include "support/ScriptedPeer.h"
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

struct ScriptedPeerView {
    ScriptedPeerView();
    ScriptedPeerView(const ScriptedPeerView&) = delete;
    ScriptedPeerView& operator=(const ScriptedPeerView&) = delete;

    // ConnectToHost on the peer's port; true when connected and the peer has
    // received the three bytes of the terminal-type offer.
    bool Connect();
    // Runs the socket notifications until done() holds; false after timeoutMs.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = ScriptedPeer::kDefaultTimeoutMs);
    // OnChar for every byte of text.
    void Type(const std::string& text);
    // Received by the peer after the terminal-type offer.
    std::string SentAfterOffer() const { return peer.ReceivedSince(3); }

    std::string RowText(int row) const;      // a screen row without trailing spaces
    std::string HistoryText(int line) const;  // a history line without trailing spaces

    // The transfer directory's text, with its "/".
    std::string TransferFolder() const { return folder.WithSlash(); }

    PaintPumpWindow window;
    HeadlessMessageBoxes boxes;
    PollLoop loop;
    TestClock clock;
    PosixPlatform posix;
    TempDirectory folder;  // the settings file and the transfers live here
    VostaTerminal app;
    MessageCatalog& messages = app.messages;
    TerminalCore& terminal = app.terminal;
    TerminalView& view = app.view;
    TransferProtocol& transfer = app.transfer;
    TerminalDocument& doc = app.doc;
    ScriptedPeer peer;
};

}  // namespace vosta::test
