#pragma once
// The profile functions on an INI file named by its full path: read a string,
// read an integer, write a string, read the whole file for many lookups. The
// file is read afresh at every call and never held open; values are code
// page 932 bytes. A file over kSettingsFileSizeLimit (1 MiB) is never read:
// its keys read as missing, and a write to it fails and leaves it as it is.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "os/SettingsStore.h"

namespace vosta {

// The key's value, or defaultText when the file, the section or the key is
// missing. A value enclosed in a pair of the same quotes (' or ") loses them.
// Trailing blanks of the default are dropped, but never its first byte (a
// default of " " stays " "). The result is cut to maximumLength - 1 bytes
// without splitting a double-byte character, and ends at a NUL byte if the
// value holds one. maximumLength below 1 gives "".
std::string IniReadString(const std::string& path, const char* section, const char* key, const char* defaultText,
                          int maximumLength);

// The key's value as an integer: an empty or missing value gives
// defaultValue; any other text is read by the C runtime's atoi rule (leading
// blanks, an optional sign, the digits up to the first other byte, saturated
// to the int range; no digits reads as 0), so "-16" is -16 and "55zz" is 55.
int IniReadInt(const std::string& path, const char* section, const char* key, int defaultValue);

// Sets the key's value, creating the file, the section and the key as needed
// and keeping every other line as it was. The new file is written beside the
// old one under a temporary name and renamed over it, so a failure at any
// point (a full disk, a crash) leaves the old file whole. A file that exists but
// cannot be read or is not writable is left alone. False on any failure.
// The value reads back exactly as written: one with blanks at either end, or
// enclosed in a pair of quotes of its own, is stored in double quotes. What a
// line cannot hold is refused and nothing is written: a line feed or NUL in
// any part, blanks at either end of a name, "=" in a key or a key beginning
// with ";" or "[", a "]" in a section name or a lead byte at its end.
bool IniWriteString(const std::string& path, const char* section, const char* key, const std::string& value);

// Sets several keys of one section in order, as that many IniWriteString calls
// would, but replaces the file once: the same file afterwards, without a
// replace per key (the host list editor writes 512 keys at its OK). One key
// or value that cannot be stored refuses the whole batch.
bool IniWriteStrings(const std::string& path, const char* section,
                     const std::vector<std::pair<std::string, std::string>>& keysAndValues);

// The whole file taken apart once: its lookups give what IniReadString and
// IniReadInt give now (a file missing, unreadable or too large: nothing).
IniSnapshot IniReadAll(const std::string& path);

// Whether path is a regular file larger than kSettingsFileSizeLimit.
bool IniFileIsOverSizeLimit(const std::string& path);

// The settings store on INI files on disk.
class IniFileStore : public SettingsStore {
public:
    std::string ReadString(const std::string& path, const char* section, const char* key, const char* defaultText,
                           int maximumLength) override {
        return IniReadString(path, section, key, defaultText, maximumLength);
    }
    int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) override {
        return IniReadInt(path, section, key, defaultValue);
    }
    bool WriteStrings(const std::string& path, const char* section,
                      const std::vector<std::pair<std::string, std::string>>& keysAndValues) override {
        return IniWriteStrings(path, section, keysAndValues);
    }
    std::unique_ptr<SettingsReader> ReadAll(const std::string& path) override {
        return std::make_unique<SnapshotReader>(IniReadAll(path));
    }
    bool IsOverSizeLimit(const std::string& path) override { return IniFileIsOverSizeLimit(path); }
};

}  // namespace vosta
