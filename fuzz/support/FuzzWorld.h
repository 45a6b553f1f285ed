#pragma once
// What the receive-path targets share: the folders an input runs in, and a
// whole headless terminal set up and checked the same way for each input.
//
// The folders, made once per process under /dev/shm (or the temporary folder)
// and removed at its exit:
//   root/sentinel/            files no input may create, change or remove
//   root/sentinel/transfer/   the transfer directory: files to load, save over,
//                             back up and delete, a folder and a FIFO
//   root/log/                 the log file
//   root/settings/            the settings file of a target that needs one

#include <string>
#include <string_view>

#include "headless/HeadlessTerminal.h"
#include "support/BurstInput.h"

namespace vosta::fuzz {

class FuzzWorld {
public:
    static FuzzWorld& Get();

    const std::string& Root() const { return root_; }
    std::string TransferDirectory() const { return root_ + "/sentinel/transfer/"; }
    std::string LogPath() const { return root_ + "/log/vosta.log"; }
    std::string SettingsDirectory() const { return root_ + "/settings"; }

    // Aborts when anything in the sentinel folder outside the transfer
    // directory was created, changed or removed since the start.
    void CheckOutsideUntouched() const;
    // Aborts when a name in the transfer directory holds a control byte: the
    // controller's names must never make one.
    void CheckTransferNames() const;
    // Puts the transfer directory back as it was at the start, when an input changed it.
    void RestoreTransferDirectory();

private:
    FuzzWorld();
    void FillTransferDirectory() const;

    std::string root_;
    std::string outsideAtStart_;
    std::string transferAtStart_;
};

// A whole terminal as the application wires it, on the in-memory connection,
// serving transfers in the world's transfer directory.
class FuzzTerminal {
public:
    FuzzTerminal(FuzzWorld& world, const BurstInput& input);

    // One burst: a read notification, and more while bytes are left (a burst
    // longer than 4096 bytes takes several reads).
    void Feed(std::string_view burst);
    // The grid's and interpreters' bounds after a burst.
    void CheckInvariants() const;

    HeadlessTerminal t;
    int rows;
};

}  // namespace vosta::fuzz
