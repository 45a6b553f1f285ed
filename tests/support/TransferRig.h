#pragma once
// Transfer packets and their answers as the controller and the terminal write
// them, and a whole headless terminal that serves them into a fresh folder.

#include <cstdio>
#include <string>

#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {

// ENQ STX command data ETB.
inline std::string Packet(char command, const std::string& data = "") {
    return std::string("\x05\x02") + command + data + "\x17";
}

// STX command, the code right-aligned in five characters, the block, ETB.
inline std::string Answer(char command, int code, const std::string& block = "") {
    char result[8];
    std::snprintf(result, sizeof result, "%5d", code);
    return std::string("\x02") + command + result + block + "\x17";
}

struct TransferRig {
    TransferRig() { SetDirectory(dir.WithSlash()); }
    void SetDirectory(const std::string& path) { t.transfer.SetTransferDirectory(path); }
    // Serves bytes as one read notification and returns what was answered.
    std::string Exchange(const std::string& bytes) {
        t.link.sent.clear();
        t.Receive(bytes);
        return t.link.sent;
    }

    TempDirectory dir;
    TestTerminal t;
    TransferProtocol& protocol = t.app.transfer;
};

}  // namespace vosta::test
