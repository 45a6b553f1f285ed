#include "posix/PosixFile.h"

#include "posix/PosixIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vosta {
namespace {

// errno values and the causes they stand for:
//
//   ENOENT                            2 file not found, when the folder exists
//                                     3 bad path, when the folder is missing
//   ENOTDIR, ENAMETOOLONG             3 bad path
//   EMFILE, ENFILE                    4 too many open files
//   EACCES, EPERM, EROFS, EISDIR,     5 access denied (EBADF: writing a file
//   EBADF                               opened for reading, or the reverse)
//   EIO                              10 hard I/O error
//   ENOSPC                           13 disk full
//   anything else                     1 generic
//
// A lock held by another exclusive opener is reported as 11, sharing
// violation, where the lock is taken. In the plain-file modes, a symbolic
// link (ELOOP), a FIFO or device that cannot be opened (ENXIO), and any file
// but a regular one of a single name are 5, access denied.
struct ErrnoCause {
    int error;
    FileCause cause;
};

constexpr ErrnoCause kErrnoCauses[] = {
    {ENOTDIR, FileCause::BadPath},         {ENAMETOOLONG, FileCause::BadPath},
    {EMFILE, FileCause::TooManyOpenFiles}, {ENFILE, FileCause::TooManyOpenFiles},
    {EACCES, FileCause::AccessDenied},     {EPERM, FileCause::AccessDenied},
    {EROFS, FileCause::AccessDenied},      {EISDIR, FileCause::AccessDenied},
    {EBADF, FileCause::AccessDenied},      {EIO, FileCause::HardIo},
    {ENOSPC, FileCause::DiskFull},
};

// True when the folder that holds path exists as a directory.
bool FolderOfPathExists(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return true;  // the current directory
    char folder[PATH_MAX];
    const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= sizeof folder) return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    struct stat info;
    return ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

FileCause LastCause(const char* path) { return FileCauseFromErrno(errno, path); }

// A non-blocking exclusive lock: false with cause 11 when another opener holds it.
bool LockExclusive(int fd, FileCause& cause) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    cause = errno == EWOULDBLOCK ? FileCause::SharingViolation : LastCause(nullptr);
    return false;
}

}  // namespace

FileCause FileCauseFromErrno(int error, const char* path) {
    if (error == ENOENT) {
        return path == nullptr || FolderOfPathExists(path) ? FileCause::FileNotFound : FileCause::BadPath;
    }
    for (const ErrnoCause& row : kErrnoCauses) {
        if (row.error == error) return row.cause;
    }
    return FileCause::Generic;
}

bool PosixFile::Open(const char* path, Mode mode, FileCause& cause) {
    Abort();
    const bool probe = mode == Mode::ProbeWritePlainFile;  // an existing file, opened to look at it
    const bool writing = mode == Mode::WriteCreate || mode == Mode::WritePlainFile || probe;
    const bool plain = mode == Mode::ReadPlainFile || mode == Mode::WritePlainFile || probe;
    // O_NONBLOCK keeps a FIFO from holding the terminal in open(); it changes
    // nothing for regular files. O_NOFOLLOW: a plain file's name is no
    // symbolic link, so the open never reaches past it, nor creates its target.
    const int flags = (writing ? O_WRONLY | (probe ? 0 : O_CREAT) : O_RDONLY) | (plain ? O_NOFOLLOW : 0);
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // ELOOP: the name is a symbolic link; ENXIO: a FIFO that nobody
        // reads, or a device without its unit. Neither is a plain file.
        cause = plain && (errno == ELOOP || errno == ENXIO) ? FileCause::AccessDenied : LastCause(path);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        cause = LastCause(path);
        ::close(fd);
        return false;
    }
    // A folder is no file to read or write. The opened file is looked at, not
    // the name, so nothing can be put in its place between the two.
    const bool refused = S_ISDIR(info.st_mode) || (plain && !S_ISREG(info.st_mode)) ||
                         (plain && writing && info.st_nlink != 1);  // its other names would change with it
    if (refused) {
        cause = FileCause::AccessDenied;
        ::close(fd);
        return false;
    }
    // Lock before emptying, so that a file another opener holds keeps its contents.
    if (!LockExclusive(fd, cause)) {
        ::close(fd);
        return false;
    }
    if (writing && !probe && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        cause = LastCause(path);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

int PosixFile::Read(uint8_t* buffer, int count, FileCause& cause) {
    int total = 0;
    while (total < count) {
        const ssize_t n = ::read(fd_, buffer + total, static_cast<size_t>(count - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            cause = LastCause(nullptr);
            return -1;
        }
        if (n == 0) break;  // end of the file
        total += static_cast<int>(n);
    }
    return total;
}

bool PosixFile::WriteAll(const uint8_t* data, int count, FileCause& cause) {
    if (WriteAllToFd(fd_, data, static_cast<size_t>(count))) return true;
    cause = LastCause(nullptr);
    return false;
}

long long PosixFile::Size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

bool PosixFile::Flush(FileCause& cause) {
    if (::fdatasync(fd_) == 0) return true;
    cause = LastCause(nullptr);
    return false;
}

bool PosixFile::Close(FileCause& cause) {
    const int fd = fd_;
    fd_ = -1;
    if (fd < 0) {
        cause = FileCauseFromErrno(EBADF, nullptr);
        return false;
    }
    // Linux releases the descriptor even when close reports a failure.
    if (::close(fd) == 0) return true;
    cause = LastCause(nullptr);
    return false;
}

void PosixFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PosixFile::Remove(const char* path, FileCause& cause) {
    // A file that another opener holds exclusively stays, as the log file must.
    // A symbolic link has no lock of its own: O_NOFOLLOW leaves what it points
    // to unopened, and unlink removes the link itself.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 && !LockExclusive(fd, cause)) {
        ::close(fd);
        return false;
    }
    const bool removed = ::unlink(path) == 0;
    if (!removed) cause = LastCause(path);
    if (fd >= 0) ::close(fd);
    return removed;
}

bool PosixFile::Rename(const char* from, const char* to, FileCause& cause) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) {
        cause = LastCause(from);
        return false;
    }
    // A file system without RENAME_NOREPLACE: look before renaming.
    struct stat info;
    if (::lstat(to, &info) == 0) {
        cause = FileCauseFromErrno(EEXIST, to);
        return false;
    }
    if (::rename(from, to) == 0) return true;
    cause = LastCause(from);
    return false;
}

bool PosixFile::Replace(const char* from, const char* to, FileCause& cause) {
    if (::rename(from, to) == 0) return true;
    cause = LastCause(from);
    return false;
}

}  // namespace vosta
