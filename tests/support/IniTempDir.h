/*
 * Ties the folder's life to the object: the constructor makes it, the destructor deletes the tree,
 * and the helpers build their paths from the same stored path.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vosta::testing {

class IniTempDir {
public:
    IniTempDir() {
        // mkdtemp overwrites the X's in place, so this must be a writable array. On failure path_
        // stays empty.
        char pattern[] = "/tmp/vosta-ini-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
    }
    ~IniTempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    IniTempDir(const IniTempDir&) = delete;
    IniTempDir& operator=(const IniTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        // A missing file reads as an empty string; Exists tells the two apart.
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    // Names of everything in the folder.
    int EntryCount() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::string path_;
};

}  // namespace vosta::testing
