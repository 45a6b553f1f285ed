#pragma once
// A terminal core on a headless window, for tests: feed bytes as bursts and
// read back the grid as text.

#include <string>
#include <vector>

#include "headless/HeadlessWindow.h"
#include "terminal/TerminalCore.h"

namespace vosta::test {

// A connection that hands out queued bursts and records what is sent.
class ScriptedLink : public ConnectionLink {
public:
    int ReceiveAvailable(uint8_t* buffer, int count) override;
    int SendRaw(const uint8_t* data, int count) override;
    std::string pending;
    std::string sent;
    int sendLimit = -1;  // when >= 0, a send passes at most this many bytes
};

struct TestTerminal {
    TestTerminal();

    // One read notification carrying these bytes.
    void Receive(const std::string& bytes);
    // The bytes as bursts split at the given offsets.
    void ReceiveSplit(const std::string& bytes, const std::vector<size_t>& cuts);
    void PutLocal(const std::string& text) { core.local.PutLocalText(text.c_str()); }

    std::string Row(int row) const;           // 80 bytes of a screen row
    std::string HistoryRow(int line) const;   // 80 bytes of a history line
    std::string RowText(int row) const;       // the row without trailing spaces

    HeadlessWindow window;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
    TerminalCore core{window, messages};
    CVostaDoc& doc = core.doc;
    ScriptedLink link;
};

// "a\x83\x8d" style helper: the text padded with spaces to 80 bytes.
std::string Padded(const std::string& text);

}  // namespace vosta::test
