#pragma once
// The file behind the transfer commands: opened for reading or writing in the
// transfer directory, read in chunks of 8192 bytes and handed out in blocks of
// 512, written block by block, closed, deleted. Every failure becomes the
// message code that the controller and the operator are told.

#include <cstdint>
#include <memory>
#include <string_view>

#include "messages/MessageTable.h"
#include "os/FileSystem.h"
#include "transfer/TransferSession.h"

namespace vosta {

inline constexpr int kTransferChunkSize = 8192;
inline constexpr int kTransferBlockSize = 512;
// The longest full name the file system takes (PATH_MAX less its NUL).
inline constexpr int kMaxFullNameLength = 4095;

// The operation during which a file failed.
enum class FileOperationKind { Open, Read, Write, Close, Delete };

// Both open plain files only: a regular file under its own name in the
// directory, never through a symbolic link, never a FIFO or a device.
enum class TransferOpenMode {
    Reading,  // "A": an existing file, exclusive
    Writing,  // "B": created or emptied, exclusive, of a single name, after the old file is backed up
};

// The message code of a failure with this cause during this kind of operation,
// in direction 0 (reading) or 1 (writing); the overload below takes the
// direction by name.
MessageCode MapFileError(FileCause cause, FileOperationKind kind, TransferDirection direction);

// True when the controller's name names a file in the directory itself: not
// empty, no NUL or other control byte, and no "/" and no "\" outside a
// double-byte character; and not hidden: a controller's program name never
// begins with ".", so such a name (".", "..", ".bashrc") is refused.
bool IsPlainFileName(std::string_view name);

class TransferFile {
public:
    TransferFile(TransferSession& session, FileSystem& files)
        : session_(session), files_(files), file_(files.NewFile()), probe_(files.NewFile()) {}

    bool IsOpen() const { return file_->IsOpen(); }

    MessageCode OpenTransferFile(std::string_view name, const char* directory, TransferOpenMode mode);

    // Fills block (kTransferBlockSize + 1 bytes) with the next block and a NUL:
    // the block length, or a negative code with an empty block.
    int ReadTransferBlock(uint8_t* block);
    MessageCode WriteTransferBlock(const uint8_t* data, int length);
    MessageCode CloseTransferFile();
    MessageCode DeleteTransferFile(std::string_view name, const char* directory);
    // At disconnect: closes without writing anything more or reporting.
    void AbortTransferFile() { file_->Abort(); }

    MessageCode MapFileError(FileCause cause, FileOperationKind kind) const {
        return vosta::MapFileError(cause, kind, session_.direction);
    }

private:
    // Joins directory and name as code page 932 text and puts the file
    // system's name of it into out; false when it is no plain name in the
    // directory, is longer than the file system takes or has no system name.
    bool SystemNameOf(std::string_view name, const char* directory, char (&out)[kMaxFullNameLength + 1]);
    // A file opened for a transfer: its progress starts with the name, no
    // bytes and, when reading, the file's size.
    void StartProgress(std::string_view name, TransferOpenMode mode);
    // Moves the file of the controller's name (its system name in
    // fileName_) to its backup name: prog.as to prog.Bas. FileCause::None when
    // the name is ready for writing (no file there, no extension, or the
    // file moved); otherwise the cause, and the file stays where it is.
    FileCause BackupExistingFile(std::string_view name, const char* directory);

    TransferSession& session_;
    FileSystem& files_;
    std::unique_ptr<OsFile> file_;
    std::unique_ptr<OsFile> probe_;                // looks whether a file exists and is free
    uint8_t buffer_[kTransferChunkSize + 1] = {};  // the last byte stays 0
    int position_ = 0;
    char text_[kMaxFullNameLength + 1] = {};        // directory and name as code page 932 text
    char fileName_[kMaxFullNameLength + 1] = {};    // the file system's name of the file
    char backupName_[kMaxFullNameLength + 1] = {};  // and of its backup
};

}  // namespace vosta
