#pragma once
// A whole headless terminal for tests: feed bytes as bursts and read back the
// grid as text.

#include <string>
#include <vector>

#include "headless/HeadlessTerminal.h"

namespace vosta::test {

struct TestTerminal {
    TestTerminal() = default;

    // One read notification carrying these bytes.
    void Receive(const std::string& bytes) { headless.Receive(bytes); }
    // The bytes as bursts split at the given offsets.
    void ReceiveSplit(const std::string& bytes, const std::vector<size_t>& cuts);
    void PutLocal(const std::string& text) { core.local.PutLocalText(text.c_str()); }

    std::string Row(int row) const;          // 80 bytes of a screen row
    std::string HistoryRow(int line) const;  // 80 bytes of a history line
    std::string RowText(int row) const;      // the row without trailing spaces

    HeadlessTerminal headless;
    VostaTerminal& app = headless.app;
    HeadlessWindow& window = headless.window;
    HeadlessMessageBoxes& boxes = headless.boxes;
    MessageCatalog& messages = app.messages;
    TransferProtocol& transfer = app.transfer;
    TerminalCore& core = app.terminal;
    TerminalDocument& doc = app.doc;
    BurstLine& link = headless.line;  // the controller's side: pending, sent, sendLimit
};

// The connection as the transfer protocol alone sees it: keeps what is sent.
class RecordingLink : public ConnectionLink {
public:
    int ReceiveAvailable(uint8_t*, int) override { return -1; }
    int SendRaw(const uint8_t* data, int count) override {
        sent.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
        return count;
    }
    std::string sent;
};

// The 80 bytes of a row without its trailing spaces.
std::string TrimmedRow(const uint8_t* row);

// "a\x83\x8d" style helper: the text padded with spaces to 80 bytes.
std::string Padded(const std::string& text);

}  // namespace vosta::test
