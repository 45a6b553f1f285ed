#include "posix/WorkingDirectory.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace vosta {

std::optional<std::string> CurrentWorkingDirectory() {
    // glibc sizes the buffer itself, so no length cuts the path.
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    if (!path) return std::nullopt;
    return std::string(path.get());
}

bool ChangeWorkingDirectory(const std::string& directory) { return ::chdir(directory.c_str()) == 0; }

}  // namespace vosta
