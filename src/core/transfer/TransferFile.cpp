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
        FileCause ignored = FileCause::None;
        file_->Close(ignored);  // a failure here is not reported
    }
    if (!SystemNameOf(name, directory, fileName_)) {
        // Names that would leave the directory never reach the file system.
        code = MapFileError(FileCause::BadPath, FileOperationKind::Open);
    } else {
        FileCause cause = mode == TransferOpenMode::Writing ? BackupExistingFile(name, directory) : FileCause::None;
        // The peer chooses the name: only a plain file of the directory is
        // opened, never one through a link, a FIFO or a device.
        const OsFile::Mode fileMode =
            mode == TransferOpenMode::Writing ? OsFile::Mode::WritePlainFile : OsFile::Mode::ReadPlainFile;
        if (cause != FileCause::None) {
            code = MapFileError(cause, FileOperationKind::Open);  // the old file stays as it was
        } else if (!file_->Open(fileName_, fileMode, cause)) {
            file_->Abort();
            code = MapFileError(cause, FileOperationKind::Open);
        } else if (mode == TransferOpenMode::Writing) {
            // Writing goes to the file at once, past the buffer. The buffer is
            // still cleared, so that a read of this file hands out no byte of
            // the file read before it.
            std::memset(buffer_, 0, kTransferChunkSize);
            position_ = 0;
        } else {
            position_ = kTransferChunkSize;  // the first read fetches a chunk
        }
        if (file_->IsOpen()) StartProgress(name, mode);
    }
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
    ++progress.serial;
}

FileCause TransferFile::BackupExistingFile(std::string_view name, const char* directory) {
    // Built from the controller's name alone, so that no directory can shift the extension.
    const PathParts parts = SplitPath(name);
    if (parts.extension.empty()) return FileCause::None;  // the backup would be the file itself
    FileCause cause = FileCause::None;
    if (!probe_->Open(fileName_, OsFile::Mode::ReadPlainFile, cause)) {
        // Nothing there: nothing to keep. Anything else (a link, a FIFO, a
        // file another opener holds) the open for writing would refuse too.
        return cause == FileCause::FileNotFound ? FileCause::None : cause;
    }
    probe_->Close(cause);

    // .as gives .Bas, .pg .Bpg, .abcd .Bab, .x .Bx
    char backup[kMaxFullNameLength + 2];
    const size_t stemLength = parts.drive.size() + parts.directory.size() + parts.name.size();
    if (stemLength + 4 > sizeof backup) return FileCause::BadPath;
    std::memcpy(backup, name.data(), stemLength);  // drive, directory and name lie one behind the other
    size_t length = stemLength;
    backup[length++] = '.';
    backup[length++] = 'B';
    for (size_t i = 1; i < parts.extension.size() && i < 3; ++i) backup[length++] = parts.extension[i];
    if (!SystemNameOf(std::string_view(backup, length), directory, backupName_)) return FileCause::BadPath;

    // An older backup makes room; anything else of the backup's name (a
    // folder, a link, a FIFO, a file another opener holds) stays, and so does
    // the file: writing it now would lose it.
    if (probe_->Open(backupName_, OsFile::Mode::ReadPlainFile, cause)) {
        probe_->Close(cause);
        if (!files_.Remove(backupName_, cause)) return cause;
    } else if (cause != FileCause::FileNotFound) {
        return cause;
    }
    if (!files_.Rename(fileName_, backupName_, cause)) return cause;
    return FileCause::None;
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
        if (!file_->Flush(cause)) return MapFileError(cause, FileOperationKind::Write);
        session_.bytesSinceFlush = 0;
    }
    if (!file_->WriteAll(data, length, cause)) return MapFileError(cause, FileOperationKind::Write);
    session_.bytesSinceFlush += length;
    session_.progress.bytes += length;
    return 0;
}

MessageCode TransferFile::CloseTransferFile() {
    if (!file_->IsOpen()) return kNoTransferFile;
    session_.endOfFile = false;
    FileCause cause = FileCause::None;
    if (!file_->Close(cause)) return MapFileError(cause, FileOperationKind::Close);
    return 0;
}

MessageCode TransferFile::DeleteTransferFile(std::string_view name, const char* directory) {
    if (!SystemNameOf(name, directory, fileName_)) return MapFileError(FileCause::BadPath, FileOperationKind::Delete);
    FileCause cause = FileCause::None;
    if (!files_.Remove(fileName_, cause)) return MapFileError(cause, FileOperationKind::Delete);
    return 0;
}

}  // namespace vosta
