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

#include "connection/VostaView.h"
#include "headless/HeadlessWindow.h"
#include "posix/PollLoop.h"
#include "clock/SecondsClock.h"
#include "support/ScriptedPeer.h"
#include "terminal/TerminalCore.h"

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

// Message boxes that can run something while one is shown, as a modal loop
// does (whileShown gets the box's text).
class ModalMessageBoxes : public HeadlessMessageBoxes {
public:
    BoxAnswer Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) override {
        if (whileShown) whileShown(text);
        return HeadlessMessageBoxes::Show(caption, text, style, icon);
    }
    std::function<void(const std::string& text)> whileShown;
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

// A transfer protocol that records what the view asks of it.
class RecordingTransfer : public TransferLink {
public:
    int ServeTransferPacket(const uint8_t* bytes, int& position, int length, const char* directory) override {
        ++served;
        return serve ? serve(bytes, position, length, directory) : 0;
    }
    int ReaderState() const override { return 0; }
    void ResetForConnection() override { ++resets; }
    void CloseTransferFileIfOpen() override { ++fileCloses; }

    std::function<int(const uint8_t*, int&, int, const char*)> serve;
    int served = 0;
    int resets = 0;
    int fileCloses = 0;
};

struct ScriptedPeerView {
    ScriptedPeerView();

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

    PaintPumpWindow window;
    ModalMessageBoxes boxes;
    MessageCatalog messages{boxes};
    TerminalCore terminal{window, messages};
    PollLoop loop;
    TestClock clock;
    RecordingTransfer transfer;
    CVostaView view{terminal, window, clock, loop};
    CVostaDoc& doc = terminal.doc;
    ScriptedPeer peer;
};

}  // namespace vosta::test
