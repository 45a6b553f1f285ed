#include "app/VostaTerminal.h"

#include <utility>

#include "ini/SettingsKeys.h"

namespace vosta {

// The view is made before the emulation whose connection it is; it keeps a
// reference and uses it only once both exist.
VostaTerminal::VostaTerminal(const PlatformServices& platformServices, WindowServices& window,
                             MessageBoxDisplay& boxes, SettingsFile settingsFile)
    : platform(platformServices),
      messages(boxes),
      settings(std::move(settingsFile)),
      log(platform.files, platform.directories),
      transfer(viewConnection_, platform.files),
      view(terminal, window, platform, transfer),
      terminal(window, messages, TerminalLinks{view, transfer, log}),
      doc(terminal.doc) {}

void VostaTerminal::ReadViewSettings() {
    ReadFontSettings(settings, kSectionFont, font);
    ReadCurrentHost(settings, view.hostAddress, view.hostName, view.hostPort);
}

}  // namespace vosta
