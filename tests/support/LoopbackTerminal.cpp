/*
 * Assembles a complete terminal on the POSIX platform and drives it from the calling thread. The
 * constructor hands the application its services, the headless window and boxes, and a settings
 * file in the fixture's folder. From then on input goes in through the view, RunUntil turns the
 * poll loop, and the text readers look at the document.
 */
#include "support/LoopbackTerminal.h"

#include "headless/SettingsFileName.h"
#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

// The platform's services with the fixture's clocks and, when given, its
// sockets and a test's own time.
PlatformServices Services(PosixPlatform& posix, PollLoop& loop, SecondsClock& clock, MillisecondClock& steadyClock,
                          const LoopbackOptions& options) {
    // Chosen once and used twice, for the platform's own services and for the last field below, so
    // that both run on the same timers.
    Timers& timers = options.timers ? *options.timers : loop;
    const PlatformServices services =
        options.sockets ? posix.Services(loop, timers, *options.sockets) : posix.Services(loop, timers);
    return PlatformServices{services.sockets,
                            services.notifier,
                            services.files,
                            services.settings,
                            services.directories,
                            services.pause,
                            clock,
                            options.steadyClock ? *options.steadyClock : steadyClock,
                            options.wallClock ? *options.wallClock : services.wallClock,
                            timers};
}

}  // namespace

// Members are built in the order of their declaration, so app must stay declared after the loop,
// clocks, platform and folder it is given here.
LoopbackTerminal::LoopbackTerminal(const LoopbackOptions& options)
    : folder(options.folderParent),
      app(Services(posix, loop, clock, steadyClock, options), window, boxes,
          SettingsFile::InDirectory(posix.settings, folder.Path(), kSettingsFileName)) {
    if (options.transferInFolder) transfer.SetTransferDirectory(folder.WithSlash());
}

// Runs before any member is destroyed, so the window, loop and platform still exist while the view
// disconnects.
LoopbackTerminal::~LoopbackTerminal() { view.Disconnect(); }

bool LoopbackTerminal::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return loop.RunUntil(done, timeoutMs);
}

void LoopbackTerminal::Type(const std::string& text) {
    // Through unsigned char, byte 0xE4 arrives as 228; a signed char would make it -28.
    for (unsigned char c : text) view.OnChar(c);
}

std::string LoopbackTerminal::RowText(int row) const { return TrimmedRow(doc.ScreenRow(row)); }

std::string LoopbackTerminal::HistoryText(int line) const { return TrimmedRow(doc.HistoryLine(line)); }

std::string LoopbackTerminal::CursorRowText() const { return TrimmedRow(doc.ScreenRow(doc.cursorRow)); }

}  // namespace vosta::test
