#include "posix/WorkingDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace vosta {

std::optional<std::string> CurrentWorkingDirectory() {
    // glibc sizes the buffer itself, so no length cuts the path.
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    if (!path) return std::nullopt;
    return std::string(path.get());
}

bool ChangeWorkingDirectory(const std::string& directory) { return ::chdir(directory.c_str()) == 0; }

std::optional<std::string> PosixDirectories::WorkingDirectoryText() {
    const std::optional<std::string> directory = CurrentWorkingDirectory();
    if (!directory) return std::nullopt;
    return names_.ToText(*directory);
}

std::optional<std::string> PosixDirectories::HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return names_.ToText(home);
    const passwd* entry = ::getpwuid(::getuid());
    if (entry && entry->pw_dir && *entry->pw_dir) return names_.ToText(entry->pw_dir);
    return std::nullopt;
}

std::string CurrentExecutablePath(const char* argv0) {
    std::string target(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n < 0) break;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            // The link of an executable replaced on disk while it runs (a
            // package upgrade) carries this suffix; the program's name is
            // still the one before it.
            constexpr std::string_view kDeleted = " (deleted)";
            if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) {
                target.resize(target.size() - kDeleted.size());
            }
            return target;
        }
        target.resize(target.size() * 2);
    }
    if (argv0 && *argv0) return argv0;
    return "vostatcp";
}

}  // namespace vosta
