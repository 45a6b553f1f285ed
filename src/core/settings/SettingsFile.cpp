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
    if (directories_) {
        std::optional<std::string> cwd = directories_->CurrentWorkingDirectory();
        if (!cwd || cwd->empty()) return profileName_;
        folder = std::move(*cwd);
    }
    if (folder.empty()) return profileName_;
    if (folder.back() != '/') folder += '/';
    return folder + profileName_;
}

std::string SettingsFile::ReadString(const char* section, const char* key, const char* defaultText,
                                     int maximumLength) const {
    return store_.ReadString(SettingsFilePath(), section, key, defaultText, maximumLength);
}

int SettingsFile::ReadInt(const char* section, const char* key, int defaultValue) const {
    return store_.ReadInt(SettingsFilePath(), section, key, defaultValue);
}

void SettingsFile::WriteString(const char* section, const char* key, const std::string& text) const {
    (void)store_.WriteStrings(SettingsFilePath(), section, {{key, text}});  // not reported
}

void SettingsFile::WriteStrings(const char* section,
                                const std::vector<std::pair<std::string, std::string>>& keysAndValues) const {
    (void)store_.WriteStrings(SettingsFilePath(), section, keysAndValues);  // not reported
}

std::string ProfileNameForExecutable(std::string_view executablePath) {
    return std::string(SplitPath(executablePath).name) + ".INI";
}

}  // namespace vosta
