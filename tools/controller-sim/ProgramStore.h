#pragma once
// The controller's program store: one folder, one file per program. Names
// come from the terminal and the operator, so only plain names are taken:
// letters, digits, "_", "-" and ".", never a path, never "..".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vosta::sim {

class ProgramStore {
public:
    explicit ProgramStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static bool IsValidName(std::string_view name);
    // A name without an extension gets ".as".
    static std::string WithDefaultExtension(std::string name);

    // Each returns nothing / false when the name is not valid.
    // Read also returns nothing when no program of that name can be read (none
    // stored, a folder of that name, a read error); problem, when given, then
    // says which: "no program NAME" or "cannot read NAME".
    std::optional<std::string> Read(const std::string& name, std::string* problem = nullptr) const;
    // Replaces the program whole: written beside it, then renamed over it.
    bool Write(const std::string& name, const std::string& bytes) const;
    std::vector<std::pair<std::string, std::uintmax_t>> List() const;

    // Puts the two sample programs into the store where they are missing.
    void AddSamples() const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace vosta::sim
