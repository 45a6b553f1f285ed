#pragma once
// One whole terminal, built and wired in one place: the messages, the
// settings file, the log file, the transfer protocol, the view with its
// connection and the terminal emulation with its document. The program, the
// tools, the benchmarks and the tests all make theirs here; every link is a
// constructor argument or a member, so none can be left out.

#include "app/CurrentHostSettings.h"
#include "app/DocumentSettings.h"
#include "app/LogFile.h"
#include "app/SettingsFile.h"
#include "connection/FontDescription.h"
#include "connection/VostaView.h"
#include "messages/MessageBox.h"
#include "messages/MessageTable.h"
#include "os/PlatformServices.h"
#include "terminal/TerminalCore.h"
#include "terminal/WindowServices.h"
#include "transfer/TransferProtocol.h"

namespace vosta {

class VostaTerminal {
public:
    // Reads no setting: start-up reads them in its own order (document, then
    // the frame's placement, then the view).
    VostaTerminal(const PlatformServices& platform, WindowServices& window, MessageBoxDisplay& boxes,
                  SettingsFile settingsFile);
    VostaTerminal(const VostaTerminal&) = delete;
    VostaTerminal& operator=(const VostaTerminal&) = delete;

    // The document's creation and destruction: "Language" and "Port".
    void ReadDocumentSettings() { vosta::ReadDocumentSettings(settings, doc, messages.CurrentLanguage); }
    void WriteDocumentSettings() const { vosta::WriteDocumentSettings(settings, doc, messages.CurrentLanguage); }
    // The view's creation: the font, then the current host.
    void ReadViewSettings();
    // The view's destruction: the font, then the current host.
    void WriteViewSettings() const;

private:
    // The view as the transfer protocol's connection. The protocol is made
    // before the view (the view resets it), so it gets this stand-in, which
    // only keeps a reference until both exist.
    class ViewConnection : public ConnectionLink {
    public:
        explicit ViewConnection(CVostaView& view) : view_(view) {}
        int ReceiveAvailable(uint8_t* buffer, int count) override { return view_.ReceiveAvailable(buffer, count); }
        int SendRaw(const uint8_t* data, int count) override { return view_.SendRaw(data, count); }

    private:
        CVostaView& view_;
    };

public:
    PlatformServices platform;
    MessageCatalog messages;
    SettingsFile settings;
    LogFile log;

private:
    ViewConnection viewConnection_{view};

public:
    TransferProtocol transfer;  // answers through the view
    CVostaView view;            // the connection of the emulation below
    TerminalCore terminal;
    CVostaDoc& doc;
    LogFont font = BuiltInLogFont();
};

}  // namespace vosta
