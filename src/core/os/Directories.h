#pragma once
// The process's working directory and the operator's home directory. There
// are no drive letters here: the directory alone names the place.

#include <optional>
#include <string>

namespace vosta {

class Directories {
public:
    virtual ~Directories() = default;
    // Empty when the directory cannot be obtained (for example it was removed).
    virtual std::optional<std::string> CurrentWorkingDirectory() = 0;
    virtual bool ChangeWorkingDirectory(const std::string& directory) = 0;
    // What "~/" stands for: $HOME, else the password database's entry; empty
    // when neither names one.
    virtual std::optional<std::string> HomeDirectory() = 0;
};

}  // namespace vosta
