#pragma once
// The settings file: one INI file in the current working directory, named
// after the executable ("vostatcp" -> "vostatcp.INI"), its path composed anew
// at every access. Values are code page 932 bytes. Write failures are not
// reported: the program goes on with its values in memory. A file found over
// the size limit at start is left alone for the whole run: every key reads
// its default and nothing is written.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/Directories.h"
#include "os/SettingsStore.h"

namespace vosta {

class SettingsFile {
public:
    // profileName: the file name, e.g. "vostatcp.INI"; the folder is the
    // current working directory at each access.
    SettingsFile(SettingsStore& store, Directories& directories, std::string profileName);

    // The same file kept in one fixed folder instead (tools and tests).
    static SettingsFile InDirectory(SettingsStore& store, std::string directory, std::string profileName);

    // The folder at this moment, "/", and the profile name. A working
    // directory that cannot be named leaves the bare profile name, which the
    // system then resolves against it.
    std::string SettingsFilePath() const;
    // The file's own name, e.g. "vostatcp.INI".
    const std::string& ProfileName() const { return profileName_; }

    // The key's value cut to maximumLength - 1 bytes; the default when missing.
    std::string ReadString(const char* section, const char* key, const char* defaultText, int maximumLength) const;
    // The key's value as a signed decimal integer; the default when missing.
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // Stores the value, creating file, section and key as needed.
    void WriteString(const char* section, const char* key, const std::string& text) const;
    // Stores several keys of one section in order with one replace of the file
    // (the file afterwards is the same as after that many WriteString calls).
    void WriteStrings(const char* section, const std::vector<std::pair<std::string, std::string>>& keysAndValues) const;
    // The file read once, for many lookups in it (a dialog's opening).
    std::unique_ptr<SettingsReader> ReadAll() const;

    // The start's look at the file: one over kSettingsFileSizeLimit is shut
    // for the rest of the run (read as empty, never written). True when it was.
    bool ShutIfOverSizeLimit();

private:
    SettingsFile(SettingsStore& store, Directories* directories, std::string directory, std::string profileName);
    SettingsStore& store_;
    Directories* directories_;  // null for a fixed folder
    std::string directory_;     // empty: the current working directory
    std::string profileName_;
    bool shut_ = false;
};

// The profile name of an executable: its file name without the extension,
// then ".INI" ("/usr/bin/vostatcp" -> "vostatcp.INI", "VOSTATCP.EXE" ->
// "VOSTATCP.INI").
std::string ProfileNameForExecutable(std::string_view executablePath);

}  // namespace vosta
