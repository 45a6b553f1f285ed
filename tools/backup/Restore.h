#pragma once
// vosta-backup restore: a version of a controller's backup typed back into
// the controller as the operator would (the load that matches the backup's
// save, through the terminal's own interception and transfer), then saved
// again into the scratch folder and compared byte for byte.

#include <cstdio>
#include <string>
#include <vector>

namespace vosta::backup {

// The arguments from "restore" on; the exit status: 0 verified, 1 not
// verified or failed, 2 bad arguments or refused.
int RunRestore(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

// The load command of a save command (save → load, vsave → vload, ...);
// empty when it is none of them.
std::string LoadCommandOf(const std::string& saveCommand);

}  // namespace vosta::backup
