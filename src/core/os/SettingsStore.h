#pragma once
// The profile functions on an INI file named by its full path: read a string,
// read an integer, write strings, read the whole file once for many lookups.
// Values are code page 932 bytes. A file over kSettingsFileSizeLimit is
// neither read nor written.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ini/IniText.h"

namespace vosta {

// A settings file is a few kilobytes; one this large is none the program wrote.
inline constexpr size_t kSettingsFileSizeLimit = 1 << 20;  // 1 MiB

// The keys of a settings file as they were when it was read.
class SettingsReader {
public:
    virtual ~SettingsReader() = default;
    virtual std::string ReadString(const char* section, const char* key, const char* defaultText,
                                   int maximumLength) const = 0;
    virtual int ReadInt(const char* section, const char* key, int defaultValue) const = 0;
};

// The keys of a text taken apart once; no text gives every default.
class SnapshotReader : public SettingsReader {
public:
    explicit SnapshotReader(IniSnapshot snapshot = IniSnapshot()) : snapshot_(std::move(snapshot)) {}
    std::string ReadString(const char* section, const char* key, const char* defaultText,
                           int maximumLength) const override {
        return snapshot_.ReadString(section, key, defaultText, maximumLength);
    }
    int ReadInt(const char* section, const char* key, int defaultValue) const override {
        return snapshot_.ReadInt(section, key, defaultValue);
    }

private:
    IniSnapshot snapshot_;
};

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
    // The file read once: the reader answers every key as ReadString and
    // ReadInt would have answered at this moment. Without an override it
    // asks this store at each lookup.
    virtual std::unique_ptr<SettingsReader> ReadAll(const std::string& path);
    // Whether the file is there and larger than kSettingsFileSizeLimit.
    virtual bool IsOverSizeLimit(const std::string&) { return false; }
};

// Each lookup asked of the store.
class StoreReader : public SettingsReader {
public:
    StoreReader(SettingsStore& store, std::string path) : store_(store), path_(std::move(path)) {}
    std::string ReadString(const char* section, const char* key, const char* defaultText,
                           int maximumLength) const override {
        return store_.ReadString(path_, section, key, defaultText, maximumLength);
    }
    int ReadInt(const char* section, const char* key, int defaultValue) const override {
        return store_.ReadInt(path_, section, key, defaultValue);
    }

private:
    SettingsStore& store_;
    std::string path_;
};

inline std::unique_ptr<SettingsReader> SettingsStore::ReadAll(const std::string& path) {
    return std::make_unique<StoreReader>(*this, path);
}

}  // namespace vosta
