#include "transfer/TransferFile.h"

#include <cstring>

#include "text/CodePage932.h"
#include "text/ControlBytes.h"
#include "text/PathSplit.h"

namespace vosta {
namespace {

// The code of each cause while reading and while writing. A generic failure
// (cause 1) depends on the operation as well and is handled apart.
struct CauseCodes {
    FileCause cause;
    MessageCode reading;
    MessageCode writing;
};

constexpr CauseCodes kCauseCodes[] = {
    {FileCause::FileNotFound, kIllegalFileName, kFddError},
    {FileCause::BadPath, kIllegalFileName, kIllegalFileName},
    {FileCause::TooManyOpenFiles, kTooManyFiles, kTooManyFiles},
    {FileCause::AccessDenied, kFddError, kWriteProtected},
    {FileCause::DirectoryFull, kFddError, kTooManyFiles},
    {FileCause::BadSeek, kDataReadError, kDataWriteError},
    {FileCause::HardIo, kDiskNotReady, kDiskNotReady},
    {FileCause::DiskFull, kFddError, kDiskFull},
};

}  // namespace

MessageCode MapFileError(FileCause cause, FileOperationKind kind, TransferDirection direction) {
    const bool writing = direction == TransferDirection::Writing;
    if (cause == FileCause::Generic) {
        if (kind == FileOperationKind::Open) return kWrongDisk;
        return writing ? kDataWriteError : kDataReadError;
    }
    for (const CauseCodes& row : kCauseCodes) {
        if (row.cause == cause) return writing ? row.writing : row.reading;
    }
    return kFddError;  // 0, 6, 7, 11, 12, 14 and any other value
}

bool IsPlainFileName(std::string_view name) {
    // "." and ".." among them: the directory itself and the one above.
    if (name.empty() || name.front() == '.') return false;
    // "/" is never a trail byte, so it separates wherever it stands.
    if (name.find('/') != std::string_view::npos) return false;
    // NUL and the control bytes are no trail bytes either: refused wherever they stand.
    for (const char c : name) {
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(name[i]);
        if (IsDBCSLeadByte(c)) {
            ++i;  // its trail byte may be 0x5C and is no separator
        } else if (c == '\\') {
            return false;
        }
    }
    return true;
}

namespace {

// ASCII letters compared without case; every other byte as it is. The names
// compared with are ASCII, so a lead byte never matches and its trail byte
// is never compared.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool IsProgramFileName(std::string_view name, const ProgramFiles& files) {
    const std::string_view settings = files.settingsFile;
    if (!settings.empty() && name.size() >= settings.size() && SameLetters(name.substr(0, settings.size()), settings)) {
        return true;
    }
    for (const std::string& help : files.helpFiles) {
        if (SameLetters(name, help)) return true;
    }
    return false;
}

bool TransferFile::SystemNameOf(std::string_view name, const char* directory, char (&out)[kMaxFullNameLength + 1]) {
    if (!IsPlainFileName(name)) return false;
    const size_t directoryLength = std::strlen(directory);
    if (directoryLength + name.size() > static_cast<size_t>(kMaxFullNameLength)) return false;
    std::memcpy(text_, directory, directoryLength);
    std::memcpy(text_ + directoryLength, name.data(), name.size());
    text_[directoryLength + name.size()] = '\0';
    return files_.SystemName(text_, out, static_cast<int>(sizeof out));
}

MessageCode TransferFile::OpenTransferFile(std::string_view name, const char* directory, TransferOpenMode mode) {
    MessageCode code = 0;
    if (file_->IsOpen()) {
        // The controller opens its next file without an "E" for this one:
        // it ends as an "E" ends it. A failure here is not reported to it.
        if (saving_) {
            FinishSave();
        } else {
            FileCause ignored = FileCause::None;
            file_->Close(ignored);
        }
    }
    if (IsProgramFileName(name, programFiles_) || !SystemNameOf(name, directory, fileName_)) {
        // Names that would leave the directory, or name the program's own
        // files, never reach the file system.
        code = MapFileError(FileCause::BadPath, FileOperationKind::Open);
    } else if (mode == TransferOpenMode::Writing) {
        code = StartSave(name, directory);
    } else {
        // The peer chooses the name: only a plain file of the directory is
        // opened, never one through a link, a FIFO or a device.
        FileCause cause = FileCause::None;
        if (!file_->Open(fileName_, OsFile::Mode::ReadPlainFile, cause)) {
            file_->Abort();
            code = MapFileError(cause, FileOperationKind::Open);
        } else {
            position_ = kTransferChunkSize;  // the first read fetches a chunk
        }
    }
    if (file_->IsOpen()) StartProgress(name, mode);
    session_.endOfFile = false;
    return code;
}

void TransferFile::StartProgress(std::string_view name, TransferOpenMode mode) {
    TransferProgress& progress = session_.progress;
    // The name is cut where it fits, never inside a double-byte character.
    size_t length = 0;
    while (length < name.size()) {
        const size_t step = IsDBCSLeadByte(static_cast<uint8_t>(name[length])) ? 2 : 1;
        if (length + step > static_cast<size_t>(kTransferNameShown) || length + step > name.size()) break;
        length += step;
    }
    std::memcpy(progress.name, name.data(), length);
    progress.name[length] = '\0';
    progress.bytes = 0;
    progress.size = mode == TransferOpenMode::Reading ? file_->Size() : -1;
    progress.failed = false;
    ++progress.serial;
}

MessageCode TransferFile::StartSave(std::string_view name, const char* directory) {
    // Built from the controller's name alone, so that no directory can shift the extension.
    const PathParts parts = SplitPath(name);
    hasBackup_ = !parts.extension.empty();  // without one the backup would be the file itself
    char derived[kMaxFullNameLength + 1];
    if (hasBackup_) {
        // .as gives .Bas, .pg .Bpg, .abcd .Bab, .x .Bx
        const size_t stemLength = parts.drive.size() + parts.directory.size() + parts.name.size();
        if (stemLength + 4 > sizeof derived) return MapFileError(FileCause::BadPath, FileOperationKind::Open);
        std::memcpy(derived, name.data(), stemLength);  // drive, directory and name lie one behind the other
        size_t length = stemLength;
        derived[length++] = '.';
        derived[length++] = 'B';
        for (size_t i = 1; i < parts.extension.size() && i < 3; ++i) derived[length++] = parts.extension[i];
        if (!SystemNameOf(std::string_view(derived, length), directory, backupName_)) {
            return MapFileError(FileCause::BadPath, FileOperationKind::Open);
        }
    }
    const size_t partLength = name.size() + sizeof kPartSuffix - 1;
    if (partLength > static_cast<size_t>(kMaxFullNameLength))
        return MapFileError(FileCause::BadPath, FileOperationKind::Open);
    std::memcpy(derived, name.data(), name.size());
    std::memcpy(derived + name.size(), kPartSuffix, sizeof kPartSuffix - 1);
    if (!SystemNameOf(std::string_view(derived, partLength), directory, partName_)) {
        return MapFileError(FileCause::BadPath, FileOperationKind::Open);
    }

    // Whatever the file's or the backup's name holds that the save could not
    // replace (a folder, a link, a FIFO, a file another opener holds) refuses
    // it now, as it would at the "E".
    FileCause cause = CheckSaveNames();
    if (cause != FileCause::None) return MapFileError(cause, FileOperationKind::Open);
    // An older part of the name is an earlier save that failed: this one
    // takes its place. Anything else of the part's name is refused as above.
    if (!file_->Open(partName_, OsFile::Mode::WritePlainFile, cause)) {
        file_->Abort();
        return MapFileError(cause, FileOperationKind::Open);
    }
    // Writing goes to the file at once, past the buffer. The buffer is
    // still cleared, so that a read of this file hands out no byte of the
    // file read before it.
    std::memset(buffer_, 0, kTransferChunkSize);
    position_ = 0;
    saving_ = true;
    writeFailed_ = false;
    const size_t kept = name.copy(savedName_, sizeof savedName_ - 1);
    savedName_[kept] = '\0';
    return 0;
}

FileCause TransferFile::CheckSaveNames() {
    FileCause cause = FileCause::None;
    fileExists_ = false;
    // A file without a backup name is replaced by the part: it must be one
    // that the save could write (not write-protected, of a single name).
    const OsFile::Mode fileMode = hasBackup_ ? OsFile::Mode::ReadPlainFile : OsFile::Mode::ProbeWritePlainFile;
    if (probe_->Open(fileName_, fileMode, cause)) {
        probe_->Close(cause);
        fileExists_ = true;
    } else if (cause != FileCause::FileNotFound) {
        return cause;
    }
    if (!hasBackup_ || !fileExists_) return FileCause::None;
    // An older backup makes room; anything else of the backup's name stays,
    // and so does the file.
    if (probe_->Open(backupName_, OsFile::Mode::ReadPlainFile, cause)) {
        probe_->Close(cause);
    } else if (cause != FileCause::FileNotFound) {
        return cause;
    }
    return FileCause::None;
}

MessageCode TransferFile::FinishSave() {
    saving_ = false;
    FileCause cause = FileCause::None;
    if (writeFailed_) {
        // Bytes are missing from the part: it never takes the file's name.
        file_->Close(cause);
        return KeepPart(0);
    }
    // On the disk before it is named, so that no crash leaves a file of the
    // name with less in it than the controller sent.
    if (!file_->Flush(cause)) {
        file_->Abort();
        return KeepPart(MapFileError(cause, FileOperationKind::Write));
    }
    if (!file_->Close(cause)) return KeepPart(MapFileError(cause, FileOperationKind::Close));
    cause = CheckSaveNames();
    if (cause != FileCause::None) return KeepPart(MapFileError(cause, FileOperationKind::Close));
    // The old file takes the backup's name in one step, over an older backup.
    const bool backedUp = hasBackup_ && fileExists_;
    if (backedUp && !files_.Replace(fileName_, backupName_, cause))
        return KeepPart(MapFileError(cause, FileOperationKind::Close));
    // With a backup the name is free now, and nothing that came meanwhile is
    // replaced; without one the part replaces the file in one step.
    const bool named =
        hasBackup_ ? files_.Rename(partName_, fileName_, cause) : files_.Replace(partName_, fileName_, cause);
    if (!named) {
        FileCause ignored = FileCause::None;
        if (backedUp) files_.Rename(backupName_, fileName_, ignored);  // the old file back under its name
        return KeepPart(MapFileError(cause, FileOperationKind::Close));
    }
    return 0;
}

MessageCode TransferFile::KeepPart(MessageCode code) {
    session_.progress.failed = true;
    failedSave_ = true;
    return code;
}

void TransferFile::AbandonTransferFile() {
    if (!file_->IsOpen()) return;
    session_.endOfFile = false;
    if (!saving_) {
        file_->Abort();
        return;
    }
    saving_ = false;
    FileCause ignored = FileCause::None;
    file_->Flush(ignored);  // what came is kept: on the disk as well
    file_->Close(ignored);
    KeepPart(0);
}

bool TransferFile::TakeFailedSave() {
    const bool failed = failedSave_;
    failedSave_ = false;
    return failed;
}

int TransferFile::ReadTransferBlock(uint8_t* block) {
    block[0] = 0;
    if (!file_->IsOpen()) return kNoTransferFile;
    if (session_.endOfFile) {
        session_.endOfFile = false;
        block[0] = kSub;
        block[1] = 0;
        return 1;
    }
    if (position_ >= kTransferChunkSize) {
        std::memset(buffer_, 0, kTransferChunkSize);
        position_ = 0;
        FileCause cause = FileCause::None;
        const int n = file_->Read(buffer_, kTransferChunkSize, cause);
        if (n < 0) return MapFileError(cause, FileOperationKind::Read);
        session_.fillCount = n;
    }
    int length = 0;
    while (length < kTransferBlockSize && position_ < session_.fillCount) block[length++] = buffer_[position_++];
    // A short block from a short chunk is the file's end; a full block that
    // ends the file is followed by an empty one.
    if (length < kTransferBlockSize && session_.fillCount < kTransferChunkSize) session_.endOfFile = true;
    block[length] = 0;
    session_.progress.bytes += length;
    return length;
}

MessageCode TransferFile::WriteTransferBlock(const uint8_t* data, int length) {
    if (length == 0) return 0;
    if (!file_->IsOpen()) return kNoTransferFile;
    FileCause cause = FileCause::None;
    if (session_.bytesSinceFlush + length >= kTransferChunkSize) {
        if (!file_->Flush(cause)) {
            writeFailed_ = saving_;
            return MapFileError(cause, FileOperationKind::Write);
        }
        session_.bytesSinceFlush = 0;
    }
    if (!file_->WriteAll(data, length, cause)) {
        writeFailed_ = saving_;
        return MapFileError(cause, FileOperationKind::Write);
    }
    session_.bytesSinceFlush += length;
    session_.progress.bytes += length;
    return 0;
}

MessageCode TransferFile::CloseTransferFile() {
    if (!file_->IsOpen()) return kNoTransferFile;
    session_.endOfFile = false;
    if (saving_) return FinishSave();
    FileCause cause = FileCause::None;
    if (!file_->Close(cause)) return MapFileError(cause, FileOperationKind::Close);
    return 0;
}

MessageCode TransferFile::DeleteTransferFile(std::string_view name, const char* directory) {
    // Its own buffer: the names of a save in progress stay as they are.
    if (IsProgramFileName(name, programFiles_) || !SystemNameOf(name, directory, deleteName_)) {
        return MapFileError(FileCause::BadPath, FileOperationKind::Delete);
    }
    // The file a save will replace is held as its part is: another
    // opener's (a sharing violation), as when the save wrote it in place.
    if (saving_ && (std::strcmp(deleteName_, fileName_) == 0 || std::strcmp(deleteName_, partName_) == 0)) {
        return MapFileError(FileCause::SharingViolation, FileOperationKind::Delete);
    }
    FileCause cause = FileCause::None;
    if (!files_.Remove(deleteName_, cause)) return MapFileError(cause, FileOperationKind::Delete);
    return 0;
}

}  // namespace vosta
