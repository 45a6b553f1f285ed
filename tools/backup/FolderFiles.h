#pragma once
// The files of a backup's transfer, kept inside its folder: a path outside
// it is refused as access denied (the write-protected answer) and noted;
// files opened and not closed are noted by name, and writes are counted for
// the progress.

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
    FolderFiles(FileSystem& files, std::string folder, Observations& seen, ExchangeEvents& events)
        : files_(files), folder_(std::move(folder)), seen_(seen), events_(events) {}

    // A file directly in the folder: the core names no other.
    bool Inside(const char* path);
    void Written(int count);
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
    Observations& seen_;
    ExchangeEvents& events_;
};

}  // namespace vosta::backup
