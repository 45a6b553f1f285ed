#pragma once
// A whole terminal without a display or a network, for tools and tests: the
// application object on POSIX files, settings and directories, a headless
// window, recorded message boxes and an in-memory connection that is fed
// burst by burst.
//
//   HeadlessTerminal t;                  // connected; the offer is forgotten
//   t.Receive("\x1b[2J>");               // one read notification
//   t.line.sent                          // what the terminal answered
//   HeadlessTerminal u(folder, &timers); // on a test's own timers

#include <string>

#include "app/VostaTerminal.h"
#include "headless/BurstSocket.h"
#include "headless/HeadlessWindow.h"
#include "headless/SettingsFileName.h"
#include "posix/PollLoop.h"
#include "posix/PosixPlatform.h"

namespace vosta {

class HeadlessTerminal {
public:
    // settingsDirectory: the folder of the settings file ("" for the working
    // directory); timers: the core's timers, the loop's when null.
    explicit HeadlessTerminal(const std::string& settingsDirectory = "", Timers* timers = nullptr);

    // One read notification carrying these bytes (nothing happens for none).
    void Receive(const std::string& bytes);

    BurstLine line;
    PosixPlatform posix;
    BurstSocketFactory sockets{line};
    PollLoop loop;  // the timers, unless given others; it watches nothing: the in-memory line has no descriptor
    HeadlessWindow window;
    HeadlessMessageBoxes boxes;
    VostaTerminal app;
    TerminalCore& core = app.terminal;
    TerminalDocument& doc = app.doc;
};

}  // namespace vosta
