#pragma once
// The files of a backup's transfer, kept inside its folder: a path outside
// it is refused as access denied (the write-protected answer) and noted;
// files opened and not closed are noted by name, and writes are counted for
// the progress. The folder the terminal names (ASCII, as typed at the
// controller's prompt) stands for the folder on the disk, which may carry
// the controller's own name in UTF-8. A write beyond the backup's byte cap
// is refused as a full disk and a file beyond its file cap as a full
// directory, both noted, so that one controller cannot take the disk.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Observations.h"
#include "TerminalExchange.h"
#include "os/FileSystem.h"

namespace vosta::backup {

class FolderFiles : public FileSystem {
public:
    struct Caps {
        long long bytes = 0;  // the most bytes of all the files together
        int files = 0;        // the most files opened for writing
    };

    // typedFolder: as the terminal names it; diskFolder: where it is; both end in "/".
    FolderFiles(FileSystem& files, std::string typedFolder, std::string diskFolder, Caps caps, Observations& seen,
                ExchangeEvents& events)
        : files_(files),
          folder_(std::move(typedFolder)),
          diskFolder_(std::move(diskFolder)),
          caps_(caps),
          seen_(seen),
          events_(events) {}

    // A file directly in the folder: the core names no other.
    bool Inside(const char* path);
    // The path on the disk of a path Inside the folder.
    std::string OnDisk(const char* path) const;
    // Whether count more bytes stay within the cap; noted when they do not.
    bool RoomFor(int count);
    // Whether one more file stays within the cap; noted when it does not.
    bool RoomForFile();
    void Written(int count);
    void WriteFailed(FileCause cause);
    void Opened(const char* path);
    void Closed(const char* path);

    bool SystemName(const char* text, char* out, int size) override { return files_.SystemName(text, out, size); }
    std::optional<std::string> TextOfName(std::string_view name) override { return files_.TextOfName(name); }
    std::unique_ptr<OsFile> NewFile() override;
    bool Remove(const char* path, FileCause& cause) override;
    bool Rename(const char* from, const char* to, FileCause& cause) override;
    bool Replace(const char* from, const char* to, FileCause& cause) override;

    static bool Refuse(FileCause& cause);

private:
    FileSystem& files_;
    std::string folder_;
    std::string diskFolder_;
    Caps caps_;
    Observations& seen_;
    ExchangeEvents& events_;
};

}  // namespace vosta::backup
