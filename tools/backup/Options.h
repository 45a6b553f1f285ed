#pragma once
// The command line of vosta-backup and the controllers it names.

#include <optional>
#include <string>
#include <vector>

namespace vosta::backup {

inline constexpr const char* kUsage =
    "usage: vosta-backup [--ini FILE | --host ADDR[:PORT][=NAME]...] --out DIR\n"
    "                    [--command TEXT] [--prompt TEXT] [--jobs N] [--timeout SECONDS]\n"
    "                    [--retries N] [--json FILE] [--on-failure CMD] [--on-change CMD]\n"
    "                    [--push REMOTE [--branch NAME]] [--quiet]\n"
    "       vosta-backup log --out DIR NAME\n"
    "       vosta-backup diff --out DIR NAME [FROM [TO]]\n"
    "       vosta-backup restore --out DIR NAME [VERSION] --host ADDR[:PORT] [--yes]\n"
    "  --ini FILE         the controllers of the host list of a vostatcp.INI (port: PortNo, default 23)\n"
    "  --host ADDR[:PORT][=NAME]  a controller (port 23 unless given; NAME: its folder's name)\n"
    "  --out DIR          the backups' git repository: DIR/NAME/ the newest of each, a commit a run\n"
    "  --command TEXT     the save command typed at the prompt (default \"save backup.as\")\n"
    "  --prompt TEXT      the controller's prompt at the start of the cursor row (default \">\")\n"
    "  --jobs N           controllers at a time, 1 to 256 (default 8)\n"
    "  --timeout SECONDS  for each controller's whole exchange, 1 to 86400 (default 120)\n"
    "  --retries N        connect attempts after a failed one, 0 to 100 (default 1)\n"
    "  --keep N           ignored: the history keeps every version\n"
    "  --json FILE        write the report as a JSON document too\n"
    "  --on-failure CMD   run CMD (by /bin/sh, the report's path its last argument) when anything failed\n"
    "  --on-change CMD    the same when a controller's backup changed or is its first\n"
    "  --push REMOTE      push each run's commit to a repository (a path, or SSH through the agent)\n"
    "  --branch NAME      the branch pushed to (default the machine's host name)\n"
    "  --quiet            no progress while running; the summary only\n";

struct Options {
    std::string ini;
    std::vector<std::string> hosts;  // as given
    std::string out;
    std::string command = "save backup.as";
    std::string prompt = ">";
    int jobs = 8;
    int timeoutSeconds = 120;
    int retries = 1;
    int keep = 0;  // accepted for older command lines, and ignored
    std::string json;
    std::string onFailure;
    std::string onChange;
    std::string push;
    std::string branch;  // empty: the machine's host name
    bool quiet = false;
    bool help = false;
};

// The options, or nothing with the problem in one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& problem);

struct Controller {
    std::string address;
    int port = 23;
    std::string name;    // as listed; may be empty
    std::string folder;  // the folder's name in DIR
};

// ADDR[:PORT][=NAME]; nothing with the problem when it is malformed.
std::optional<Controller> ParseHost(const std::string& text, std::string& problem);

// The folders of the controllers: each its name (its address when it has
// none) made safe; names that meet get their addresses added. A controller
// listed twice (same address and port) is taken once and noted in
// `duplicates`. False with the problem when two still meet.
bool AssignFolders(std::vector<Controller>& controllers, std::vector<std::string>& duplicates, std::string& problem);

// The command with the folder put before its file name, as typed at the
// prompt; the folder ends in "/". Empty with the problem when the command
// names no bare file.
std::string CommandWithFolder(const std::string& command, const std::string& folder, std::string& problem);

}  // namespace vosta::backup
