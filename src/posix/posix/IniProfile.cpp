#include "posix/IniProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "ini/IniText.h"
#include "posix/PosixIo.h"
#include "text/CodePage932.h"

namespace vosta {
namespace {

enum class FileRead { kRead, kMissing, kFailed, kTooLarge };

bool IsOverSizeLimit(off_t size) { return size > static_cast<off_t>(kSettingsFileSizeLimit); }

// The whole file into text, with its mode when it is read. A file over the
// size limit is not read: kTooLarge, also when it grows past it meanwhile.
FileRead ReadWholeFile(const std::string& path, std::string& text, mode_t* mode) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead::kMissing : FileRead::kFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::kFailed;
    }
    if (IsOverSizeLimit(st.st_size)) {
        ::close(fd);
        return FileRead::kTooLarge;
    }
    if (mode) *mode = st.st_mode;
    text.clear();
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<size_t>(n));
            if (text.size() > kSettingsFileSizeLimit) {
                ::close(fd);
                return FileRead::kTooLarge;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return FileRead::kFailed;
        }
    }
    ::close(fd);
    return FileRead::kRead;
}

// The file's text; empty when it is missing, cannot be read or is too large.
std::string ReadableText(const std::string& path) {
    std::string text;
    if (ReadWholeFile(path, text, nullptr) != FileRead::kRead) text.clear();
    return text;
}

// Creates a new file beside path, readable and writable as umask allows.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes text to a temporary file and renames it over path: a reader sees the
// old file or the new one, never a part of either. There is no fdatasync per
// write: the host list editor writes 512 keys one by one, and a flush each
// would cost seconds; ext4 writes out a file renamed over another before the
// rename itself reaches the disk.
bool ReplaceFile(const std::string& path, const std::string& text, const mode_t* keepMode) {
    std::string tempPath;
    int fd = CreateTemporaryBeside(path, tempPath);
    if (fd < 0) return false;
    bool ok = true;
    if (keepMode) ok = ::fchmod(fd, *keepMode & 07777) == 0;
    ok = ok && WriteAllToFd(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tempPath.c_str());
    return ok;
}

bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A name a line can hold and give back: no line feed or NUL, no blank at
// either end (the reader drops those).
bool IsStorableName(std::string_view name) {
    if (name.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) return false;
    return name.empty() || (!IsIniBlank(name.front()) && !IsIniBlank(name.back()));
}

// A section name inside "[" and "]": no "]" of its own outside a double-byte
// character, and no lead byte at its end, which would take the closing "]"
// for its trail byte.
bool IsStorableSection(std::string_view section) {
    if (!IsStorableName(section)) return false;
    for (size_t i = 0; i < section.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<uint8_t>(section[i]))) {
            if (i + 1 == section.size()) return false;
            ++i;
        } else if (section[i] == ']') {
            return false;
        }
    }
    return true;
}

// A key before "=": no "=" of its own, and not the start of a comment or a
// section line.
bool IsStorableKey(std::string_view key) {
    return IsStorableName(key) && key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

bool IsStorableValue(std::string_view value) {
    return value.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

// The value as the file holds it: in double quotes when the reader would
// otherwise take something off it (blanks at either end, or enclosing quotes
// of its own), so that it reads back exactly as written.
std::string StoredValue(const std::string& value) {
    const bool blankEdge = !value.empty() && (IsIniBlank(value.front()) || IsIniBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return blankEdge || quoted ? "\"" + value + "\"" : value;
}

}  // namespace

std::string IniReadString(const std::string& path, const char* section, const char* key, const char* defaultText,
                          int maximumLength) {
    const std::string text = ReadableText(path);
    return ProfileString(FindIniValue(text, section ? section : "", key ? key : ""), defaultText, maximumLength);
}

int IniReadInt(const std::string& path, const char* section, const char* key, int defaultValue) {
    const std::string text = ReadableText(path);
    return ProfileInt(FindIniValue(text, section ? section : "", key ? key : ""), defaultValue);
}

IniSnapshot IniReadAll(const std::string& path) { return IniSnapshot(ReadableText(path)); }

bool IniFileIsOverSizeLimit(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsOverSizeLimit(st.st_size);
}

bool IniWriteStrings(const std::string& path, const char* section,
                     const std::vector<std::pair<std::string, std::string>>& keysAndValues) {
    if (!section || !IsStorableSection(section)) return false;
    for (const auto& [key, value] : keysAndValues) {
        if (!IsStorableKey(key) || !IsStorableValue(value)) return false;  // nothing written
    }
    std::string old;
    mode_t mode = 0;
    FileRead read = ReadWholeFile(path, old, &mode);
    if (read == FileRead::kFailed || read == FileRead::kTooLarge) return false;  // never replace a file we did not read
    bool exists = read == FileRead::kRead;
    if (exists && ::access(path.c_str(), W_OK) != 0) return false;

    std::string updated = old;
    for (const auto& [key, value] : keysAndValues) updated = SetIniValue(updated, section, key, StoredValue(value));
    if (exists && updated == old) return true;  // the file already says so
    return ReplaceFile(path, updated, exists ? &mode : nullptr);
}

bool IniWriteString(const std::string& path, const char* section, const char* key, const std::string& value) {
    if (!key) return false;
    return IniWriteStrings(path, section, {{key, value}});
}

}  // namespace vosta
