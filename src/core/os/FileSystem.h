#pragma once
// Files as the transfer commands and the log file use them: two open modes,
// whole reads and writes, flush to disk, close, remove, rename and replace. Every
// failure carries a cause number, the way the controller's file errors are
// told apart. Paths are the system's bytes; SystemName gives the system's
// name of a code page 932 text.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vosta {

// Cause numbers of a failed file operation.
enum class FileCause {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIo = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

class OsFile {
public:
    enum class Mode {
        ReadExisting,  // the file must exist; read access; no other exclusive opener
        WriteCreate,   // created, or emptied when it exists; write access; exclusive
        // The same for a name that the peer chooses: only a plain file, a
        // regular file under this very name, never reached through a
        // symbolic link and never a FIFO or a device, and when written one
        // with no other name (a single hard link). Whatever else the name
        // holds is left as it is: access denied, decided on the opened file.
        ReadPlainFile,
        WritePlainFile,
        // An existing file opened as WritePlainFile opens it, but neither
        // created nor emptied: whether a save may put a new file in its place.
        ProbeWritePlainFile,
    };

    virtual ~OsFile() = default;

    virtual bool IsOpen() const = 0;
    // False with cause set on failure; nothing stays open then.
    virtual bool Open(const char* path, Mode mode, FileCause& cause) = 0;
    // Reads until count bytes or the end of the file: the number read, or -1
    // with cause set.
    virtual int Read(uint8_t* buffer, int count, FileCause& cause) = 0;
    // Writes every byte. False with cause set on failure.
    virtual bool WriteAll(const uint8_t* data, int count, FileCause& cause) = 0;
    // The open file's size in bytes; -1 when it cannot be told.
    virtual long long Size() const = 0;
    // Puts the written data on the disk.
    virtual bool Flush(FileCause& cause) = 0;
    // Closes; the file counts as closed afterwards even when this fails.
    virtual bool Close(FileCause& cause) = 0;
    // Closes without reporting anything.
    virtual void Abort() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The file system's name of a code page 932 text (a transfer file's
    // directory and name), NUL-terminated in out (size bytes). False when the
    // text has no such name or it does not fit. Allocates nothing.
    virtual bool SystemName(const char* text, char* out, int size) = 0;
    // The code page 932 text of a file system's name (a path the save-file
    // dialog chose), to be shown; empty when it has none.
    virtual std::optional<std::string> TextOfName(std::string_view name) = 0;
    // A closed file object; owners make theirs once, not per operation.
    virtual std::unique_ptr<OsFile> NewFile() = 0;
    // Deletes a file. A file that another opener holds exclusively is not
    // deleted (sharing violation), so an open log keeps its data. A symbolic
    // link is deleted itself; what it points to is never opened.
    virtual bool Remove(const char* path, FileCause& cause) = 0;
    // Renames a file (a symbolic link itself, never what it points to); an
    // existing file of the new name is never replaced.
    virtual bool Rename(const char* from, const char* to, FileCause& cause) = 0;
    // Renames a file over another in one step: an existing file of the new
    // name is replaced (a symbolic link there is replaced itself), so that
    // the name holds the old file or the new one at any moment.
    virtual bool Replace(const char* from, const char* to, FileCause& cause) = 0;
};

}  // namespace vosta
