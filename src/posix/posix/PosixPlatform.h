#pragma once
// The POSIX adapters of every operating-system interface of the core, one
// each, for the program and the tools. The socket notifier and the timers
// are the caller's: a poll loop in tools and tests, the Qt event loop in the
// program.

#include <chrono>
#include <thread>

#include "os/PlatformServices.h"
#include "os/SecondsClock.h"
#include "posix/CodePage932Names.h"
#include "posix/IniProfile.h"
#include "posix/LocalWallClock.h"
#include "posix/PosixFile.h"
#include "posix/TcpClient.h"
#include "posix/WorkingDirectory.h"

namespace vosta {

class ThreadPause : public Pause {
public:
    void Sleep(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    void Yield() override { std::this_thread::yield(); }
};

struct PosixPlatform {
    CodePage932Names names;
    TcpSocketFactory sockets;
    PosixFileSystem files{names};
    IniFileStore settings;
    PosixDirectories directories{names};
    ThreadPause pause;
    SystemSecondsClock clock;
    SteadyMillisecondClock steadyClock;
    LocalWallClock wallClock;

    PlatformServices Services(SocketNotifier& notifier, Timers& timers) { return Services(notifier, timers, sockets); }
    // The same with a pause of the caller's (one that serves others while it waits).
    PlatformServices Services(SocketNotifier& notifier, Timers& timers, Pause& otherPause) {
        return PlatformServices{sockets,    notifier, files,       settings,  directories,
                                otherPause, clock,    steadyClock, wallClock, timers};
    }
    // The same with other sockets (an in-memory connection, say).
    PlatformServices Services(SocketNotifier& notifier, Timers& timers, SocketFactory& otherSockets) {
        return PlatformServices{otherSockets, notifier, files,       settings,  directories,
                                pause,        clock,    steadyClock, wallClock, timers};
    }
};

}  // namespace vosta
