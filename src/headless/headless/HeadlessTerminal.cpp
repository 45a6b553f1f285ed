/*
 * Builds a terminal already connected in memory, then feeds it by queueing bytes and raising the
 * read notification by hand.
 */
#include "headless/HeadlessTerminal.h"

namespace vosta {
namespace {

SettingsFile SettingsIn(PosixPlatform& posix, const std::string& directory) {
    if (directory.empty()) return SettingsFile(posix.settings, posix.directories, kSettingsFileName);
    return SettingsFile::InDirectory(posix.settings, directory, kSettingsFileName);
}

}  // namespace

HeadlessTerminal::HeadlessTerminal(const std::string& settingsDirectory, Timers* timers)
    : app(posix.Services(loop, timers ? *timers : loop, sockets), window, boxes, SettingsIn(posix, settingsDirectory)) {
    app.view.ConnectToHost("in-memory", 23);
    line.sent.clear();  // the terminal-type offer
    // Zeroed so that a caller counts only later paints.
    window.directPaints = 0;
}

void HeadlessTerminal::Receive(const std::string& bytes) {
    if (bytes.empty()) return;
    line.pending += bytes;
    // Bytes left unread stay in line.pending, ahead of the next burst.
    app.view.OnSocketReceive();
}

}  // namespace vosta
