#pragma once
// The settings file: one INI file in the current working directory, named
// after the executable ("vostatcp" -> "vostatcp.INI"), composed anew at every
// access. Values are code page 932 bytes. Write failures are not reported.

#include <string>

namespace vosta {

class SettingsFile {
public:
    // profileName: the file name, e.g. "vostatcp.INI".
    explicit SettingsFile(std::string profileName);

    // The current working directory at this moment, "/", and the profile name.
    std::string SettingsFilePath() const;

    // The key's value cut to maximumLength - 1 bytes; the default when missing.
    std::string ReadString(const char* section, const char* key, const char* defaultText, int maximumLength) const;
    // The key's value as a signed decimal integer; the default when missing.
    int ReadInt(const char* section, const char* key, int defaultValue) const;
    // Stores the value, creating file, section and key as needed.
    void WriteString(const char* section, const char* key, const std::string& text) const;

private:
    std::string profileName_;
};

}  // namespace vosta
