/*
 * Lets opens, removals and renames through to the real file system only after a check of the path.
 * NewFile wraps a real file in a FolderFile, which asks its FolderFiles before it opens or writes
 * and reports back afterwards, so that the totals in the shared Observations cover the files of
 * the backup together. A path is checked in its typed form first and translated by OnDisk only
 * then.
 */
#include "FolderFiles.h"

#include <algorithm>
#include <utility>

#include "ExchangeText.h"

namespace vosta::backup {
namespace {

class FolderFile : public OsFile {
public:
    FolderFile(std::unique_ptr<OsFile> file, FolderFiles& folder) : file_(std::move(file)), folder_(folder) {}
    bool IsOpen() const override { return file_->IsOpen(); }
    bool Open(const char* path, Mode mode, FileCause& cause) override {
        if (!folder_.Inside(path)) return FolderFiles::Refuse(cause);
        // Counted before the real open, so an open that then fails still uses up one file of the
        // cap; reading an existing file costs nothing.
        if (mode != Mode::ReadExisting && !folder_.RoomForFile()) {
            cause = FileCause::DirectoryFull;
            return false;
        }
        if (!file_->Open(folder_.OnDisk(path).c_str(), mode, cause)) return false;
        path_ = path;
        folder_.Opened(path);
        return true;
    }
    int Read(uint8_t* buffer, int count, FileCause& cause) override { return file_->Read(buffer, count, cause); }
    long long Size() const override { return file_->Size(); }
    bool WriteAll(const uint8_t* data, int count, FileCause& cause) override {
        if (!folder_.RoomFor(count)) {
            cause = FileCause::DiskFull;
            return false;
        }
        if (!file_->WriteAll(data, count, cause)) {
            folder_.WriteFailed(cause);
            return false;
        }
        folder_.Written(count);
        return true;
    }
    // Put on the disk once, when the backup is complete and before its folder
    // is named so (SyncFolder), not every 8 kB: a plant's worth of parallel
    // flushes would make the disk the bottleneck for no gain.
    bool Flush(FileCause&) override { return file_->IsOpen(); }
    // Only a close ends a file; an abort leaves it a part.
    bool Close(FileCause& cause) override {
        if (!file_->Close(cause)) return false;
        // Reached only after a successful close: a failed one leaves the name among the unended
        // files.
        folder_.Closed(path_.c_str());
        return true;
    }
    void Abort() override { file_->Abort(); }

private:
    std::unique_ptr<OsFile> file_;
    FolderFiles& folder_;
    std::string path_;  // of the file opened last
};

}  // namespace

bool FolderFiles::Inside(const char* path) {
    const std::string_view text(path);
    // With the folder "a/b/", "a/b/X" is inside; "a/b/" has no name after it, "a/b/c/X" has a
    // further slash.
    const bool inside = text.size() > folder_.size() && text.substr(0, folder_.size()) == folder_ &&
                        text.find('/', folder_.size()) == std::string_view::npos;
    // Only the first refused path is kept for the report.
    if (!inside && seen_.refusedPath.empty()) seen_.refusedPath = Printable(std::string(text));
    return inside;
}

// Needs a path that passed Inside: the typed prefix is skipped by its length, without a
// comparison. With "T/" standing for "/d/Name/", "T/X" becomes "/d/Name/X".
std::string FolderFiles::OnDisk(const char* path) const { return diskFolder_ + (path + folder_.size()); }

bool FolderFiles::RoomFor(int count) {
    // Landing exactly on the cap is allowed: at 90 of 100 bytes, 10 more pass and 11 do not.
    if (seen_.bytesWritten + count <= caps_.bytes) return true;
    if (seen_.capReached.empty()) {
        seen_.capReached = "the save passed the cap of " + std::to_string(caps_.bytes) + " bytes (--max-bytes)";
    }
    return false;
}

bool FolderFiles::RoomForFile() {
    if (seen_.filesOpened < caps_.files) {
        ++seen_.filesOpened;
        return true;
    }
    if (seen_.capReached.empty()) {
        seen_.capReached = "the save passed the cap of " + std::to_string(caps_.files) + " files (--max-files)";
    }
    return false;
}

void FolderFiles::WriteFailed(FileCause cause) {
    if (cause == FileCause::DiskFull) seen_.diskFull = true;
}

void FolderFiles::Written(int count) {
    seen_.bytesWritten += count;
    events_.BytesWritten(seen_.bytesWritten);
}

void FolderFiles::Opened(const char* path) { seen_.unended.push_back(Printable(path + folder_.size())); }

void FolderFiles::Closed(const char* path) {
    const std::string name = Printable(path + folder_.size());
    const auto found = std::find(seen_.unended.begin(), seen_.unended.end(), name);
    // Takes out one entry only, so a name opened twice needs two closes.
    if (found != seen_.unended.end()) seen_.unended.erase(found);
}

std::unique_ptr<OsFile> FolderFiles::NewFile() { return std::make_unique<FolderFile>(files_.NewFile(), *this); }

bool FolderFiles::Remove(const char* path, FileCause& cause) {
    if (!Inside(path)) return Refuse(cause);
    return files_.Remove(OnDisk(path).c_str(), cause);
}

bool FolderFiles::Rename(const char* from, const char* to, FileCause& cause) {
    if (!Inside(from) || !Inside(to)) return Refuse(cause);
    return files_.Rename(OnDisk(from).c_str(), OnDisk(to).c_str(), cause);
}

bool FolderFiles::Replace(const char* from, const char* to, FileCause& cause) {
    if (!Inside(from) || !Inside(to)) return Refuse(cause);
    return files_.Replace(OnDisk(from).c_str(), OnDisk(to).c_str(), cause);
}

bool FolderFiles::Refuse(FileCause& cause) {
    cause = FileCause::AccessDenied;
    return false;
}

}  // namespace vosta::backup
