#include "support/ScriptedPeerView.h"

#include <cstdio>

#include "support/TestTerminal.h"

namespace vosta::test {
namespace {

PlatformServices WithClock(PlatformServices services, SecondsClock& clock) {
    return PlatformServices{services.sockets, services.notifier, services.files, services.settings,
                            services.directories, services.pause, clock};
}

}  // namespace

ScriptedPeerView::ScriptedPeerView()
    : app(WithClock(posix.Services(loop), clock), window, boxes,
          SettingsFile::InDirectory(posix.settings, folder.Path().string(), "vostatcp.INI")) {
    std::snprintf(view.TransferDirectory, sizeof view.TransferDirectory, "%s", folder.WithSlash().c_str());
}

bool ScriptedPeerView::Connect() {
    if (!peer.IsListening()) return false;
    view.ConnectToHost("127.0.0.1", peer.Port());
    return doc.connected == 1 && peer.WaitUntilReceived(3);
}

bool ScriptedPeerView::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return loop.RunUntil(done, timeoutMs);
}

void ScriptedPeerView::Type(const std::string& text) {
    for (unsigned char c : text) view.OnChar(c, 1, 0);
}

std::string ScriptedPeerView::RowText(int row) const { return TrimmedRow(doc.ScreenRow(row)); }

std::string ScriptedPeerView::HistoryText(int line) const { return TrimmedRow(doc.HistoryLine(line)); }

}  // namespace vosta::test
