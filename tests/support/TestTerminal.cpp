#include "support/TestTerminal.h"

#include <algorithm>
#include <cstring>

namespace vosta::test {

int ScriptedLink::ReceiveAvailable(uint8_t* buffer, int count) {
    const int n = std::min<int>(count, static_cast<int>(pending.size()));
    std::memcpy(buffer, pending.data(), n);
    pending.erase(0, n);
    return n > 0 ? n : -1;
}

int ScriptedLink::SendRaw(const uint8_t* data, int count) {
    const int n = sendLimit >= 0 ? std::min(count, sendLimit) : count;
    sent.append(reinterpret_cast<const char*>(data), n);
    return n;
}

TestTerminal::TestTerminal() {
    doc.m_bConnected = 1;
    core.receiver.SetConnection(&link);
}

void TestTerminal::Receive(const std::string& bytes) {
    link.pending = bytes;
    core.receiver.ProcessReceive();
}

void TestTerminal::ReceiveSplit(const std::string& bytes, const std::vector<size_t>& cuts) {
    size_t at = 0;
    for (size_t cut : cuts) {
        if (cut > at) Receive(bytes.substr(at, cut - at));
        at = std::max(at, cut);
    }
    if (at < bytes.size()) Receive(bytes.substr(at));
}

std::string TestTerminal::Row(int row) const {
    return std::string(reinterpret_cast<const char*>(doc.ScreenRow(row)), kColumns);
}

std::string TestTerminal::HistoryRow(int line) const {
    return std::string(reinterpret_cast<const char*>(doc.HistoryLine(line)), kColumns);
}

std::string TestTerminal::RowText(int row) const {
    std::string text = Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string Padded(const std::string& text) {
    std::string row = text;
    row.resize(kColumns, ' ');
    return row;
}

}  // namespace vosta::test
