#pragma once
// One whole terminal, built and wired in one place: the messages, the
// settings file, the log file, the transfer protocol, the view with its
// connection, the terminal emulation with its document and the automatic
// reconnection. The program, the
// tools, the benchmarks and the tests all make theirs here; every link is a
// constructor argument or a member, so none can be left out.

#include "app/ProgramFiles.h"
#include "connection/AutoReconnect.h"
#include "connection/TerminalView.h"
#include "files/LogFile.h"
#include "messages/MessageBox.h"
#include "messages/MessageTable.h"
#include "os/PlatformServices.h"
#include "settings/SettingsFile.h"
#include "settings/TerminalSettings.h"
#include "terminal/TerminalCore.h"
#include "terminal/WindowServices.h"
#include "transfer/TransferProtocol.h"
#include "view/FontDescription.h"

namespace vosta {

class VostaTerminal {
    // One access level, public: the terminal is its parts and nothing more.
    // The window, the tools and the tests reach each part directly, and there
    // is no state of the whole that a part could break, so accessors would
    // only forward. The members are made in the order they stand here.
public:
    // Reads no setting: start-up reads them in its own order (document, then
    // the frame's placement, then the view).
    VostaTerminal(const PlatformServices& platform, WindowServices& window, MessageBoxDisplay& boxes,
                  SettingsFile settingsFile);
    VostaTerminal(const VostaTerminal&) = delete;
    VostaTerminal& operator=(const VostaTerminal&) = delete;

    // The document's creation: a settings file over the size limit is shut
    // for the run (-300 says so once, after the keys have read their
    // defaults); "Language" and "Port", "HistoryLines", then the log's
    // "LogTimestamps". Its
    // destruction writes "Language" and "Port"; the check items are written
    // when the operator toggles them.
    void ReadDocumentSettings();
    void WriteDocumentSettings() const { vosta::WriteDocumentSettings(settings, doc, messages.currentLanguage); }
    // The view's creation: the font, the current host, then "AutoReconnect".
    void ReadViewSettings();
    // A terminal opened beside another in the same window starts from that
    // one's values instead of the settings file: the language, the port, the
    // history's size, the log's timestamps, the font, the host's port and
    // whether it reconnects. The file is not read, so a start's question
    // about it is not asked again.
    void CopyStartSettingsOf(const VostaTerminal& other);

    // The view as the transfer protocol's connection. The protocol is made
    // before the view (the view resets it), so it gets this stand-in, which
    // only keeps a reference until both exist.
    class ViewConnection : public ConnectionLink {
    public:
        explicit ViewConnection(TerminalView& view) : view_(view) {}
        int ReceiveAvailable(uint8_t* buffer, int count) override { return view_.ReceiveAvailable(buffer, count); }
        int SendRaw(const uint8_t* data, int count) override { return view_.SendRaw(data, count); }

    private:
        TerminalView& view_;
    };

    // The grid as the transfer tells the operator of a failed save: a line
    // of the terminal's own, under what the controller wrote last.
    class GridNotices : public TransferNotices {
    public:
        explicit GridNotices(TerminalCore& terminal) : terminal_(terminal) {}
        void ShowNotice(const char* text) override {
            if (terminal_.doc.cursorCol != 0) terminal_.local.PutLocalText("\r\n");
            terminal_.local.PutLocalText(text);
        }

    private:
        TerminalCore& terminal_;
    };
    PlatformServices platform;
    MessageCatalog messages;
    SettingsFile settings;
    LogFile log;
    ViewConnection viewConnection{view};
    GridNotices gridNotices{terminal};  // made before the terminal, used after
    TransferProtocol transfer;          // answers through the view
    TerminalView view;                  // the connection of the emulation below
    TerminalCore terminal;
    TerminalDocument& doc;
    LogFont font = BuiltInLogFont();
    AutoReconnect reconnect;  // follows the view's connection
};

}  // namespace vosta
