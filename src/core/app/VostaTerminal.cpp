/*
 * Wires the parts of one terminal together and gives them their starting values. These come either
 * from the settings file, through ReadDocumentSettings and then ReadViewSettings, or from another
 * terminal through CopyStartSettingsOf. The constructor itself reads no setting.
 */
#include "app/VostaTerminal.h"

#include <cstring>
#include <utility>

#include "ini/SettingsKeys.h"
#include "settings/CheckItemSettings.h"

namespace vosta {

// The view is made before the emulation whose connection it is; it keeps a
// reference and uses it only once both exist.
VostaTerminal::VostaTerminal(const PlatformServices& platformServices, WindowServices& window, MessageBoxDisplay& boxes,
                             SettingsFile settingsFile)
    : platform(platformServices),
      messages(boxes),
      settings(std::move(settingsFile)),
      log(platform.files, platform.directories, platform.wallClock),
      transfer(viewConnection, platform.files, platform.steadyClock, messages, gridNotices, ProgramFilesOf(settings)),
      view(terminal, window, platform, transfer),
      terminal(window, messages, TerminalLinks{view, transfer, log}),
      doc(terminal.doc),
      reconnect(view, platform.timers, platform.steadyClock, terminal.local, messages) {}

void VostaTerminal::ReadDocumentSettings() {
    // Must come before the first read, so that the reads below already meet the shut file; the
    // result is kept because the message waits until they are done.
    const bool shut = settings.ShutIfOverSizeLimit();
    // The qualifier is needed: inside the class the plain name finds this member function, not the
    // free one.
    vosta::ReadDocumentSettings(settings, doc, messages.currentLanguage);
    doc.SetHistoryLines(ReadHistoryLines(settings));  // the store is made here, before any byte arrives
    log.timestamps = ReadCheckItem(settings, kLogTimestampsKey, kLogTimestampsDefault);
    if (shut) messages.ShowMessage(kSettingsFileTooLarge, BoxStyle::Ok);  // in the default language
}

void VostaTerminal::ReadViewSettings() {
    ReadFontSettings(settings, kSectionFont, font);
    ReadCurrentHost(settings, view.hostAddress, view.hostName, view.hostPort);
    // Enabling starts no attempt by itself; tries begin when a connection is lost.
    reconnect.SetEnabled(ReadCheckItem(settings, kAutoReconnectKey, kAutoReconnectDefault));
}

void VostaTerminal::CopyStartSettingsOf(const VostaTerminal& other) {
    messages.currentLanguage = other.messages.currentLanguage;
    std::memcpy(doc.serialPort, other.doc.serialPort, sizeof doc.serialPort);
    doc.SetHistoryLines(other.doc.HistoryLines());
    log.timestamps = other.log.timestamps;
    font = other.font;
    // Only the port is taken over; the other terminal's host address and name are not copied.
    view.hostPort = other.view.hostPort;
    reconnect.SetEnabled(other.reconnect.Enabled());
}

}  // namespace vosta
