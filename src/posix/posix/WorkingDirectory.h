#pragma once
// The process's current working directory, of any length. There are no drive
// letters here: the directory alone names the place.

#include <optional>
#include <string>

namespace vosta {

// Empty when the directory cannot be obtained (for example it was removed).
std::optional<std::string> CurrentWorkingDirectory();
bool ChangeWorkingDirectory(const std::string& directory);

}  // namespace vosta
