#pragma once
// Everything the terminal's core asks of the operating system, handed to the
// application object in one piece.

#include "os/Directories.h"
#include "os/FileSystem.h"
#include "os/MillisecondClock.h"
#include "os/Pause.h"
#include "os/SecondsClock.h"
#include "os/SettingsStore.h"
#include "os/SocketNotifier.h"
#include "os/StreamSocket.h"
#include "os/Timers.h"
#include "os/WallClock.h"

namespace vosta {

struct PlatformServices {
    SocketFactory& sockets;
    SocketNotifier& notifier;
    FileSystem& files;
    SettingsStore& settings;
    Directories& directories;
    Pause& pause;
    SecondsClock& clock;
    MillisecondClock& steadyClock;
    WallClock& wallClock;
    Timers& timers;  // the front end's, like the notifier
};

}  // namespace vosta
