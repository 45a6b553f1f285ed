#include "support/ScriptedPeerView.h"

namespace vosta::test {
namespace {

std::string Trimmed(const uint8_t* row) {
    std::string text(reinterpret_cast<const char*>(row), kColumns);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

ScriptedPeerView::ScriptedPeerView() { view.SetTransfer(&transfer); }

bool ScriptedPeerView::Connect() {
    if (!peer.IsListening()) return false;
    view.ConnectToHost("127.0.0.1", peer.Port());
    return doc.m_bConnected == 1 && peer.WaitUntilReceived(3);
}

bool ScriptedPeerView::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return loop.RunUntil(done, timeoutMs);
}

void ScriptedPeerView::Type(const std::string& text) {
    for (unsigned char c : text) view.OnChar(c, 1, 0);
}

std::string ScriptedPeerView::RowText(int row) const { return Trimmed(doc.ScreenRow(row)); }

std::string ScriptedPeerView::HistoryText(int line) const { return Trimmed(doc.HistoryLine(line)); }

}  // namespace vosta::test
