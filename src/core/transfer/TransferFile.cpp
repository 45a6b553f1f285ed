#include "transfer/TransferFile.h"

#include <cstring>

#include "text/CodePage932.h"
#include "text/PathSplit.h"

namespace vosta {
namespace {

// The code of each cause while reading and while writing. A generic failure
// (cause 1) depends on the operation as well and is handled apart.
struct CauseCodes {
    int cause;
    MessageCode reading;
    MessageCode writing;
};

constexpr CauseCodes kCauseCodes[] = {
    {kCauseFileNotFound, kIllegalFileName, kFddError},
    {kCauseBadPath, kIllegalFileName, kIllegalFileName},
    {kCauseTooManyOpenFiles, kTooManyFiles, kTooManyFiles},
    {kCauseAccessDenied, kFddError, kWriteProtected},
    {kCauseDirectoryFull, kFddError, kTooManyFiles},
    {kCauseBadSeek, kDataReadError, kDataWriteError},
    {kCauseHardIO, kDiskNotReady, kDiskNotReady},
    {kCauseDiskFull, kFddError, kDiskFull},
};

}  // namespace

MessageCode MapFileError(int cause, int kind, int direction) {
    const bool writing = direction != 0;
    if (cause == kCauseGeneric) {
        if (kind == kFileOpen) return kWrongDisk;
        return writing ? kDataWriteError : kDataReadError;
    }
    for (const CauseCodes& row : kCauseCodes) {
        if (row.cause == cause) return writing ? row.writing : row.reading;
    }
    return kFddError;  // 0, 6, 7, 11, 12, 14 and any other value
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(name[i]);
        if (c == '/') return false;  // never a trail byte, always a separator here
        if (IsDBCSLeadByte(c)) {
            ++i;  // its trail byte may be 0x5C and is no separator
        } else if (c == '\\') {
            return false;
        }
    }
    return true;
}

bool TransferFile::BuildFullName(std::string_view name, const char* directory) {
    if (!IsPlainFileName(name)) return false;
    const size_t directoryLength = std::strlen(directory);
    if (directoryLength + name.size() > static_cast<size_t>(kMaxFullNameLength)) return false;
    std::memcpy(fullName_, directory, directoryLength);
    std::memcpy(fullName_ + directoryLength, name.data(), name.size());
    fullName_[directoryLength + name.size()] = '\0';
    return true;
}

MessageCode TransferFile::OpenTransferFile(std::string_view name, const char* directory, TransferOpenMode mode) {
    MessageCode code = 0;
    if (file_.IsOpen()) {
        int ignored = 0;
        file_.Close(ignored);  // a failure here is not reported
    }
    if (!BuildFullName(name, directory)) {
        // Names that would leave the directory never reach the file system.
        code = MapFileError(kCauseBadPath, kFileOpen);
    } else {
        if (mode == TransferOpenMode::Writing) BackupExistingFile(fullName_);
        const PosixFile::Mode fileMode =
            mode == TransferOpenMode::Writing ? PosixFile::Mode::WriteCreate : PosixFile::Mode::ReadExisting;
        int cause = 0;
        if (!file_.Open(fullName_, fileMode, cause)) {
            file_.Abort();
            code = MapFileError(cause, kFileOpen);
        } else if (mode == TransferOpenMode::Writing) {
            // Writing goes to the file at once, past the buffer. The buffer is
            // still cleared, so that a read of this file hands out no byte of
            // the file read before it.
            std::memset(buffer_, 0, kTransferChunkSize);
            position_ = 0;
        } else {
            position_ = kTransferChunkSize;  // the first read fetches a chunk
        }
    }
    session_.endOfFile = 0;
    return code;
}

void TransferFile::BackupExistingFile(const char* fullName) {
    const PathParts parts = SplitPath(fullName);
    if (parts.extension.empty()) return;  // the backup would be the file itself
    // .as gives .Bas, .pg .Bpg, .abcd .Bab, .x .Bx
    char extension[5] = {'.', 'B', 0, 0, 0};
    size_t extensionLength = 2;
    for (size_t i = 1; i < parts.extension.size() && i < 3; ++i) extension[extensionLength++] = parts.extension[i];

    const size_t stemLength = parts.drive.size() + parts.directory.size() + parts.name.size();
    if (stemLength + extensionLength >= sizeof backupName_) return;
    std::memcpy(backupName_, fullName, stemLength);  // drive, directory and name lie one behind the other
    std::memcpy(backupName_ + stemLength, extension, extensionLength);
    backupName_[stemLength + extensionLength] = '\0';

    int cause = 0;
    PosixFile probe;
    if (!probe.Open(fullName, PosixFile::Mode::ReadExisting, cause)) return;  // missing or in use
    probe.Close(cause);
    if (probe.Open(backupName_, PosixFile::Mode::ReadExisting, cause)) {
        probe.Close(cause);
        PosixFile::Remove(backupName_, cause);
    }
    // A failure leaves the file where it is; the open for writing then overwrites it.
    PosixFile::Rename(fullName, backupName_, cause);
}

int TransferFile::ReadTransferBlock(uint8_t* block) {
    block[0] = 0;
    if (!file_.IsOpen()) return kNoTransferFile;
    if (session_.endOfFile) {
        session_.endOfFile = 0;
        block[0] = kSub;
        block[1] = 0;
        return 1;
    }
    if (position_ >= kTransferChunkSize) {
        std::memset(buffer_, 0, kTransferChunkSize);
        position_ = 0;
        int cause = 0;
        const int n = file_.Read(buffer_, kTransferChunkSize, cause);
        if (n < 0) return MapFileError(cause, kFileRead);
        session_.fillCount = n;
    }
    int length = 0;
    while (length < kTransferBlockSize && position_ < session_.fillCount) block[length++] = buffer_[position_++];
    // A short block from a short chunk is the file's end; a full block that
    // ends the file is followed by an empty one.
    if (length < kTransferBlockSize && session_.fillCount < kTransferChunkSize) session_.endOfFile = 1;
    block[length] = 0;
    return length;
}

MessageCode TransferFile::WriteTransferBlock(const uint8_t* data, int length) {
    if (length == 0) return 0;
    if (!file_.IsOpen()) return kNoTransferFile;
    int cause = 0;
    if (session_.bytesSinceFlush + length >= kTransferChunkSize) {
        if (!file_.Flush(cause)) return MapFileError(cause, kFileWrite);
        session_.bytesSinceFlush = 0;
    }
    if (!file_.WriteAll(data, length, cause)) return MapFileError(cause, kFileWrite);
    session_.bytesSinceFlush += length;
    return 0;
}

MessageCode TransferFile::CloseTransferFile() {
    if (!file_.IsOpen()) return kNoTransferFile;
    session_.endOfFile = 0;
    int cause = 0;
    if (!file_.Close(cause)) return MapFileError(cause, kFileClose);
    return 0;
}

MessageCode TransferFile::DeleteTransferFile(std::string_view name, const char* directory) {
    if (!BuildFullName(name, directory)) return MapFileError(kCauseBadPath, kFileDelete);
    int cause = 0;
    if (!PosixFile::Remove(fullName_, cause)) return MapFileError(cause, kFileDelete);
    return 0;
}

}  // namespace vosta
