#pragma once
// The commands a run starts when it ends (--on-failure, --on-change): each
// through /bin/sh, with the report's path as its last argument ("$@"),
// never pasted into the command's text.

#include <string>

namespace vosta::backup {

// Runs the command with the report's path and waits for it; its exit
// status, or -1 with the problem when it could not be started or was killed.
int RunHook(const std::string& command, const std::string& reportPath, std::string& problem);

}  // namespace vosta::backup
