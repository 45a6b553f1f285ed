#pragma once
// A whole headless terminal that serves transfer packets into a fresh folder.

#include <string>

#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "support/TransferPackets.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {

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
