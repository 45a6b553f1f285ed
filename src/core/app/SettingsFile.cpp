/*
 * Finds the settings file and passes each read and write to the INI functions. The path is
 * composed anew at each call, so an object made without a directory follows the process's working
 * directory, while one from InDirectory stays with its folder. Write failures are dropped here.
 * The free functions at the end derive the file's name from the running program.
 */
#include "app/SettingsFile.h"

#include <unistd.h>

#include <optional>
#include <utility>

#include "posix/IniProfile.h"
#include "text/PathSplit.h"
#include "posix/WorkingDirectory.h"

namespace vosta {

SettingsFile::SettingsFile(std::string profileName) : profileName_(std::move(profileName)) {}

SettingsFile::SettingsFile(std::string directory, std::string profileName)
    : directory_(std::move(directory)), profileName_(std::move(profileName)) {}

SettingsFile SettingsFile::InDirectory(std::string directory, std::string profileName) {
    return SettingsFile(std::move(directory), std::move(profileName));
}

std::string SettingsFile::SettingsFilePath() const {
    std::string folder = directory_;
    if (folder.empty()) {
        std::optional<std::string> cwd = CurrentWorkingDirectory();
        // Without a known working directory the bare name is used, which the system resolves as a
        // relative path.
        if (!cwd || cwd->empty()) return profileName_;
        folder = std::move(*cwd);
    }
    // A folder that already ends in a slash, such as the root "/", gets no second one.
    if (folder.back() != '/') folder += '/';
    return folder + profileName_;
}

std::string SettingsFile::ReadString(const char* section, const char* key, const char* defaultText,
                                     int maximumLength) const {
    return IniReadString(SettingsFilePath(), section, key, defaultText, maximumLength);
}

int SettingsFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    return IniReadInt(SettingsFilePath(), section, key, defaultValue);
}

void SettingsFile::WriteString(const char* section, const char* key, const std::string& text) const {
    (void)IniWriteString(SettingsFilePath(), section, key, text);  // not reported
}

void SettingsFile::WriteStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& keysAndValues) const {
    (void)IniWriteStrings(SettingsFilePath(), section, keysAndValues);  // not reported
}

std::string ProfileNameForExecutable(std::string_view executablePath) {
    // The extension is in capitals, which matters where file names are case-sensitive.
    return std::string(SplitPath(executablePath).name) + ".INI";
}

std::string CurrentExecutablePath(const char* argv0) {
    std::string target(256, '\0');
    for (;;) {
        // readlink adds no terminator and cuts a long target silently. A result that fills the
        // buffer may therefore be cut: 256 bytes in the first buffer count as too long, and the
        // call is repeated with 512.
        ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
        if (n < 0) break;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            // The link of an executable replaced on disk while it runs (a
            // package upgrade) carries this suffix; the program's name is
            // still the one before it.
            constexpr std::string_view kDeleted = " (deleted)";
            // The target must be longer than the suffix, so removing it never leaves an empty
            // path.
            if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) {
                target.resize(target.size() - kDeleted.size());
            }
            return target;
        }
        target.resize(target.size() * 2);
    }
    // Reached only when the link cannot be read; a null or empty argv0 falls through to the fixed
    // name.
    if (argv0 && *argv0) return argv0;
    return "vostatcp";
}

}  // namespace vosta
