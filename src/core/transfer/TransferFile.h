#pragma once
// The file behind the transfer commands: opened for reading or writing in the
// transfer directory, read in chunks of 8192 bytes and handed out in blocks of
// 512, written block by block, closed, deleted. Every failure becomes the
// message code that the controller and the operator are told.
//
// A save is written beside its file, into NAME.part, and takes the file's
// name only at the controller's "E": the old file then moves to its backup
// name (prog.as to prog.Bas, over an older backup), and the part, on the
// disk by then, is renamed to prog.as. A save that ends otherwise (the
// connection gone, a write that failed, a save abandoned) leaves the file
// and its backup as they were and its bytes in the part.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/MessageTable.h"
#include "os/FileSystem.h"
#include "transfer/TransferSession.h"

namespace vosta {

inline constexpr int kTransferChunkSize = 8192;
inline constexpr int kTransferBlockSize = 512;
// The longest full name the file system takes (PATH_MAX less its NUL).
inline constexpr int kMaxFullNameLength = 4095;
// What a save's name gets for the file its bytes are written into until the "E".
inline constexpr char kPartSuffix[] = ".part";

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

// The program's own files in its folder, which no transfer opens or
// deletes: the settings file, and the temporary files its writer makes
// beside it, whose names begin with the settings file's; and the help files.
// Compared without regard to the case of ASCII letters.
struct ProgramFiles {
    std::string settingsFile;            // e.g. "vostatcp.INI": it and every name that begins with it
    std::vector<std::string> helpFiles;  // these names exactly
};

bool IsProgramFileName(std::string_view name, const ProgramFiles& files);

class TransferFile {
public:
    TransferFile(TransferSession& session, FileSystem& files)
        : session_(session), files_(files), file_(files.NewFile()), probe_(files.NewFile()) {}

    bool IsOpen() const { return file_->IsOpen(); }
    // The open file is a save's part.
    bool Saving() const { return saving_; }
    // Names that "A", "B" and "F" refuse as illegal.
    void SetProgramFiles(ProgramFiles files) { programFiles_ = std::move(files); }

    MessageCode OpenTransferFile(std::string_view name, const char* directory, TransferOpenMode mode);

    // Fills block (kTransferBlockSize + 1 bytes) with the next block and a NUL:
    // the block length, or a negative code with an empty block.
    int ReadTransferBlock(uint8_t* block);
    MessageCode WriteTransferBlock(const uint8_t* data, int length);
    // The "E": a load's file is closed; a save's part, put on the disk,
    // takes the file's name, the old file its backup name. A save that a
    // failed write spoiled, or whose names cannot be given, is kept as its
    // part (a failed save). An open for a next file ends the open one so too.
    MessageCode CloseTransferFile();
    MessageCode DeleteTransferFile(std::string_view name, const char* directory);
    // The transfer ends without its "E" (the connection gone, the controller
    // silent): a save fails and keeps its part, a load's file is closed.
    void AbandonTransferFile();
    // True once after each save that failed; its name and bytes stay in
    // SavedName() and the session's progress until the next save.
    bool TakeFailedSave();
    // The controller's name of the last save, whole.
    const char* SavedName() const { return savedName_; }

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
    // The names of a save (file, backup, part) from the controller's name,
    // and its part opened; the file and its backup are not touched.
    MessageCode StartSave(std::string_view name, const char* directory);
    // Whether the save may give its file's name to the part and its backup's
    // name to the file: FileCause::None, or the cause that refuses it. A file of
    // the name must be a plain file (without an extension, one the save
    // could write), and so must a file of the backup's name beside it;
    // fileExists_ tells whether there is one.
    FileCause CheckSaveNames();
    MessageCode FinishSave();
    // A failed save: its part stays as it is, for the operator.
    MessageCode KeepPart(MessageCode code);

    TransferSession& session_;
    FileSystem& files_;
    std::unique_ptr<OsFile> file_;
    std::unique_ptr<OsFile> probe_;                // looks whether a file exists and is free
    uint8_t buffer_[kTransferChunkSize + 1] = {};  // the last byte stays 0
    int position_ = 0;
    ProgramFiles programFiles_;
    char text_[kMaxFullNameLength + 1] = {};        // directory and name as code page 932 text
    char fileName_[kMaxFullNameLength + 1] = {};    // the file system's name of the file
    char backupName_[kMaxFullNameLength + 1] = {};  // and of its backup
    char partName_[kMaxFullNameLength + 1] = {};    // and of the save's part
    char savedName_[kMaxFullNameLength + 1] = {};   // the controller's name of the last save
    char deleteName_[kMaxFullNameLength + 1] = {};  // the file system's name of a file to delete
    bool saving_ = false;                           // the open file is the part of a save
    bool hasBackup_ = false;                        // the save's name has an extension, so a backup name
    bool fileExists_ = false;                       // a file of the save's name was there when last looked
    bool writeFailed_ = false;                      // a write of the save failed
    bool failedSave_ = false;                       // a save failed since TakeFailedSave
};

}  // namespace vosta
