#pragma once
// The process's working directory and the operator's home directory. There
// are no drive letters here: the directory alone names the place. The working
// directory comes as the system's bytes, to be passed on, and as code page
// 932 text, to be shown; the home directory as text, since typed paths join it.

#include <optional>
#include <string>

namespace vosta {

class Directories {
public:
    virtual ~Directories() = default;
    // Empty when the directory cannot be obtained (for example it was removed).
    virtual std::optional<std::string> CurrentWorkingDirectory() = 0;
    virtual bool ChangeWorkingDirectory(const std::string& directory) = 0;
    // The working directory as code page 932 text; empty when it cannot be
    // obtained or has no code page 932 form.
    virtual std::optional<std::string> WorkingDirectoryText() = 0;
    // What "~/" stands for, as code page 932 text: $HOME, else the password
    // database's entry; empty when neither names one or it has no such form.
    virtual std::optional<std::string> HomeDirectory() = 0;
};

}  // namespace vosta
