#pragma once
// The working directory and the home directory on POSIX.

#include <optional>
#include <string>

#include "os/Directories.h"
#include "posix/CodePage932Names.h"

namespace vosta {

// Empty when the directory cannot be obtained (for example it was removed).
std::optional<std::string> CurrentWorkingDirectory();
bool ChangeWorkingDirectory(const std::string& directory);

class PosixDirectories : public Directories {
public:
    explicit PosixDirectories(CodePage932Names& names) : names_(names) {}
    std::optional<std::string> CurrentWorkingDirectory() override { return vosta::CurrentWorkingDirectory(); }
    bool ChangeWorkingDirectory(const std::string& directory) override {
        return vosta::ChangeWorkingDirectory(directory);
    }
    std::optional<std::string> WorkingDirectoryText() override;
    std::optional<std::string> HomeDirectory() override;

private:
    CodePage932Names& names_;
};

// The running program's executable: /proc/self/exe, else argv0, else
// "vostatcp". A binary replaced while running is still named by its name.
std::string CurrentExecutablePath(const char* argv0);

}  // namespace vosta
