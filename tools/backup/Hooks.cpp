/*
 * Runs a command through /bin/sh with the report's path as its last argument, waits for it to end
 * and returns its exit status, or -1 with the problem when no such status was obtained.
 */
#include "Hooks.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace vosta::backup {

int RunHook(const std::string& command, const std::string& reportPath, std::string& problem) {
    // sh -c 'COMMAND "$@"' vosta-backup REPORT: the path reaches the command
    // as one argument whatever it holds.
    const std::string script = command + " \"$@\"";
    std::vector<std::string> words{"sh", "-c", script, "vosta-backup", reportPath};
    std::vector<char*> argv;
    // argv points into `words`, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (started != 0) {
        problem = "cannot start /bin/sh: " + std::string(std::strerror(started));
        return -1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal can interrupt the wait; waiting again still collects the child's status.
        if (errno != EINTR) {
            problem = "cannot wait for the command: " + std::string(std::strerror(errno));
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        problem = "the command was killed by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace vosta::backup
