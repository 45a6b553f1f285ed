/*
 * Forwards keyed reads and writes to the shared store, composing the path afresh for each call, so
 * a change of working directory redirects the next access. One flag, shut_, overrides this: once
 * set, reads are answered from an empty snapshot and writes are dropped before the store is
 * reached. ShutIfOverSizeLimit must therefore run before the first access that should respect the
 * limit.
 */
#include "settings/SettingsFile.h"

#include <optional>
#include <utility>

#include "text/PathSplit.h"

namespace vosta {

SettingsFile::SettingsFile(SettingsStore& store, Directories& directories, std::string profileName)
    : SettingsFile(store, &directories, std::string(), std::move(profileName)) {}

SettingsFile::SettingsFile(SettingsStore& store, Directories* directories, std::string directory,
                           std::string profileName)
    : store_(store),
      directories_(directories),
      directory_(std::move(directory)),
      profileName_(std::move(profileName)) {}

SettingsFile SettingsFile::InDirectory(SettingsStore& store, std::string directory, std::string profileName) {
    return SettingsFile(store, nullptr, std::move(directory), std::move(profileName));
}

std::string SettingsFile::SettingsFilePath() const {
    std::string folder = directory_;
    // A non-null directories_ takes precedence over directory_, which the public constructor
    // leaves empty.
    if (directories_) {
        std::optional<std::string> cwd = directories_->CurrentWorkingDirectory();
        if (!cwd || cwd->empty()) return profileName_;
        folder = std::move(*cwd);
    }
    if (folder.empty()) return profileName_;
    // The check keeps the root folder from doubling its slash: "/" gives "/vostatcp.INI", while
    // "/home/op" gives "/home/op/vostatcp.INI".
    if (folder.back() != '/') folder += '/';
    return folder + profileName_;
}

std::string SettingsFile::ReadString(const char* section, const char* key, const char* defaultText,
                                     int maximumLength) const {
    if (shut_) return IniSnapshot().ReadString(section, key, defaultText, maximumLength);
    return store_.ReadString(SettingsFilePath(), section, key, defaultText, maximumLength);
}

int SettingsFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    if (shut_) return IniSnapshot().ReadInt(section, key, defaultValue);
    return store_.ReadInt(SettingsFilePath(), section, key, defaultValue);
}

void SettingsFile::WriteString(const char* section, const char* key, const std::string& text) const {
    WriteStrings(section, {{key, text}});
}

void SettingsFile::WriteStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& keysAndValues) const {
    if (shut_) return;
    (void)store_.WriteStrings(SettingsFilePath(), section, keysAndValues);  // not reported
}

std::unique_ptr<SettingsReader> SettingsFile::ReadAll() const {
    if (shut_) return std::make_unique<SnapshotReader>();
    return store_.ReadAll(SettingsFilePath());
}

bool SettingsFile::ShutIfOverSizeLimit() {
    // The flag is only ever set here, so a later call still returns true even if the file has
    // shrunk since.
    if (store_.IsOverSizeLimit(SettingsFilePath())) shut_ = true;
    return shut_;
}

std::string ProfileNameForExecutable(std::string_view executablePath) {
    return std::string(SplitPath(executablePath).name) + ".INI";
}

}  // namespace vosta
