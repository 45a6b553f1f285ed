#pragma once
// A file object over POSIX descriptors for the transfer file: two open modes,
// whole reads and writes, flush to disk, close, remove and rename. Every
// failure carries a cause number, classified from errno the way the
// controller's file errors have always been told apart.

#include <cstdint>

namespace vosta {

// Cause numbers of a failed file operation.
enum FileCause : int {
    kCauseNone = 0,
    kCauseGeneric = 1,
    kCauseFileNotFound = 2,
    kCauseBadPath = 3,
    kCauseTooManyOpenFiles = 4,
    kCauseAccessDenied = 5,
    kCauseInvalidFile = 6,
    kCauseRemoveCurrentDir = 7,
    kCauseDirectoryFull = 8,
    kCauseBadSeek = 9,
    kCauseHardIO = 10,
    kCauseSharingViolation = 11,
    kCauseLockViolation = 12,
    kCauseDiskFull = 13,
    kCauseEndOfFile = 14,
};

// The cause of errno value error. For ENOENT, path decides between a missing
// file (its folder exists: 2) and a missing folder (3); without a path, 2.
int FileCauseFromErrno(int error, const char* path);

class PosixFile {
public:
    enum class Mode {
        ReadExisting,  // the file must exist; read access; no other exclusive opener
        WriteCreate,   // created, or emptied when it exists; write access; exclusive
    };

    PosixFile() = default;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() { Abort(); }

    bool IsOpen() const { return fd_ >= 0; }

    // Opens path. False with cause set on failure; nothing stays open then.
    bool Open(const char* path, Mode mode, int& cause);
    // Reads until count bytes or the end of the file: the number read, or -1
    // with cause set.
    int Read(uint8_t* buffer, int count, int& cause);
    // Writes every byte. False with cause set on failure.
    bool WriteAll(const uint8_t* data, int count, int& cause);
    // Puts the written data on the disk (fdatasync).
    bool Flush(int& cause);
    // Closes; the file counts as closed afterwards even when this fails.
    bool Close(int& cause);
    // Closes without reporting anything.
    void Abort();

    // Deletes a file. A file that another opener holds exclusively is not
    // deleted (sharing violation), so an open log keeps its data.
    static bool Remove(const char* path, int& cause);
    // Renames a file; an existing file of the new name is never replaced.
    static bool Rename(const char* from, const char* to, int& cause);

private:
    int fd_ = -1;
};

}  // namespace vosta
