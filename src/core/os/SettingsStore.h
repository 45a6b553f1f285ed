#pragma once
// The profile functions on an INI file named by its full path: read a string,
// read an integer, write strings. Values are code page 932 bytes.

#include <string>
#include <utility>
#include <vector>

namespace vosta {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The key's value, or defaultText when the file, the section or the key
    // is missing; cut to maximumLength - 1 bytes.
    virtual std::string ReadString(const std::string& path, const char* section, const char* key,
                                   const char* defaultText, int maximumLength) = 0;
    // The key's value read as the C runtime's atoi reads it; defaultValue when
    // it is missing or empty.
    virtual int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) = 0;
    // Sets several keys of one section in order, creating the file, the
    // section and the keys as needed; every other line is kept. False on failure.
    virtual bool WriteStrings(const std::string& path, const char* section,
                              const std::vector<std::pair<std::string, std::string>>& keysAndValues) = 0;
};

}  // namespace vosta
