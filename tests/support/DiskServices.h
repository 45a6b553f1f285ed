#pragma once
// The POSIX adapters, one each for the whole test program, for tests that need
// the real settings store, files or directories without a whole terminal.

#include "posix/PosixPlatform.h"

namespace vosta::test {

inline PosixPlatform& Disk() {
    static PosixPlatform platform;
    return platform;
}

inline SettingsStore& DiskSettings() { return Disk().settings; }
inline Directories& DiskDirectories() { return Disk().directories; }
inline FileSystem& DiskFiles() { return Disk().files; }

}  // namespace vosta::test
