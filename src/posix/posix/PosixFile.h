#pragma once
// Files over POSIX descriptors, with errno classified into cause numbers.
// The exclusive opener's hold is a non-blocking flock.

#include <cstdint>
#include <memory>

#include "os/FileSystem.h"
#include "posix/CodePage932Names.h"

namespace vosta {

// The cause of errno value error. For ENOENT, path decides between a missing
// file (its folder exists: 2) and a missing folder (3); without a path, 2.
FileCause FileCauseFromErrno(int error, const char* path);

class PosixFile : public OsFile {
public:
    using Mode = OsFile::Mode;

    PosixFile() = default;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override { Abort(); }

    bool IsOpen() const override { return fd_ >= 0; }
    bool Open(const char* path, Mode mode, FileCause& cause) override;
    int Read(uint8_t* buffer, int count, FileCause& cause) override;
    bool WriteAll(const uint8_t* data, int count, FileCause& cause) override;
    long long Size() const override;        // fstat
    bool Flush(FileCause& cause) override;  // fdatasync
    bool Close(FileCause& cause) override;
    void Abort() override;

    static bool Remove(const char* path, FileCause& cause);
    static bool Rename(const char* from, const char* to, FileCause& cause);
    static bool Replace(const char* from, const char* to, FileCause& cause);  // rename(2)

private:
    int fd_ = -1;
};

class PosixFileSystem : public FileSystem {
public:
    explicit PosixFileSystem(CodePage932Names& names) : names_(names) {}
    bool SystemName(const char* text, char* out, int size) override {
        return size > 0 && names_.ToSystem(text, out, static_cast<size_t>(size));
    }
    std::optional<std::string> TextOfName(std::string_view name) override { return names_.ToText(name); }
    std::unique_ptr<OsFile> NewFile() override { return std::make_unique<PosixFile>(); }
    bool Remove(const char* path, FileCause& cause) override { return PosixFile::Remove(path, cause); }
    bool Rename(const char* from, const char* to, FileCause& cause) override {
        return PosixFile::Rename(from, to, cause);
    }
    bool Replace(const char* from, const char* to, FileCause& cause) override {
        return PosixFile::Replace(from, to, cause);
    }

private:
    CodePage932Names& names_;
};

}  // namespace vosta
