#pragma once
// The command line of vosta-backup and the controllers it names.

#include <optional>
#include <string>
#include <vector>

namespace vosta::backup {

inline constexpr const char* kUsage =
    "usage: vosta-backup [--ini FILE | --host ADDR[:PORT][=NAME]...] --out DIR\n"
    "                    [--command TEXT] [--prompt TEXT] [--jobs N] [--timeout SECONDS]\n"
    "                    [--total-timeout SECONDS] [--max-bytes BYTES] [--max-files N]\n"
    "                    [--min-free BYTES] [--retries N] [--json FILE] [--on-failure CMD]\n"
    "                    [--on-change CMD] [--push REMOTE [--branch NAME] [--ssh-key FILE]]\n"
    "                    [--quiet]\n"
    "       vosta-backup log --out DIR NAME\n"
    "       vosta-backup diff --out DIR NAME [FROM [TO]]\n"
    "       vosta-backup restore --out DIR NAME [VERSION] --host ADDR[:PORT] [--yes]\n"
    "  --ini FILE         the controllers of the host list of a vostatcp.INI (port: PortNo, default 23)\n"
    "  --host ADDR[:PORT][=NAME]  a controller (port 23 unless given; NAME: its folder's name)\n"
    "  --out DIR          the backups' git repository: DIR/NAME/ the newest of each, a commit a run\n"
    "  --command TEXT     the save command typed at the prompt (default \"save backup.as\")\n"
    "  --prompt TEXT      the controller's prompt at the start of the cursor row (default \">\")\n"
    "  --jobs N           controllers at a time, 1 to 256 (default 8)\n"
    "  --timeout SECONDS  give a controller up after this long without a byte from it,\n"
    "                     1 to 86400 (default 60)\n"
    "  --total-timeout SECONDS  for each controller's whole exchange, 1 to 604800 (default 3600)\n"
    "  --max-bytes BYTES  the most bytes one controller's save may write, 1 to 2^50\n"
    "                     (default 1073741824); past it the save fails and is removed\n"
    "  --max-files N      the most files in one controller's save, 1 to 1000000 (default 10000)\n"
    "  --min-free BYTES   free space needed before a first backup, 0 to 2^60 (default 16777216);\n"
    "                     a later one needs 1.1 times the controller's last backup\n"
    "  --retries N        connect attempts after a failed one, 0 to 100 (default 1)\n"
    "  --keep N           ignored: the history keeps every version\n"
    "  --json FILE        write the report as a JSON document too\n"
    "  --on-failure CMD   run CMD (by /bin/sh, the report's path its last argument) when anything failed\n"
    "  --on-change CMD    the same when a controller's backup changed or is its first\n"
    "  --push REMOTE      push each run's commit to a repository (a path, or an SSH address\n"
    "                     USER@HOST:PATH or ssh://USER@HOST/PATH, with the SSH agent's keys)\n"
    "  --branch NAME      the branch pushed to (default the machine's host name)\n"
    "  --ssh-key FILE     for an SSH REMOTE: this private key (without a passphrase; FILE.pub\n"
    "                     its public key when there) instead of the SSH agent's keys\n"
    "  --quiet            no progress while running; the summary only\n";

struct Options {
    std::string ini;
    std::vector<std::string> hosts;  // as given
    std::string out;
    std::string command = "save backup.as";
    std::string prompt = ">";
    int jobs = 8;
    int timeoutSeconds = 60;  // without progress
    int totalSeconds = 3600;
    long long maxBytes = 1LL << 30;
    int maxFiles = 10000;
    long long minFree = 16LL << 20;
    int retries = 1;
    int keep = 0;  // accepted for older command lines, and ignored
    std::string json;
    std::string onFailure;
    std::string onChange;
    std::string push;
    std::string branch;  // empty: the machine's host name
    std::string sshKey;  // the private key of an SSH push; empty: the SSH agent's keys
    bool quiet = false;
    bool help = false;
};

// The options, or nothing with the problem in one line.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& problem);

struct Controller {
    std::string address;
    int port = 23;
    std::string name;         // as listed, UTF-8; may be empty
    std::string folder;       // the folder's name in DIR, UTF-8
    std::string typedFolder;  // the same folder as typed at the controller's prompt, ASCII
    std::string problem;      // why the entry names no controller; empty when it does
};

// ADDR[:PORT][=NAME]; nothing with the problem when it is malformed.
std::optional<Controller> ParseHost(const std::string& text, std::string& problem);

// Why an address is neither an IPv4 address nor a host name; empty when it is one.
std::string AddressProblem(const std::string& address);

// The controller a folder is kept for, as its folder's owner file names it.
std::string OwnerOf(const Controller& controller);

// The folders of the controllers in outFolder: each its name (its address
// when it has none) made safe. A folder stays the controller's it was made
// for: a controller whose name meets another's, or a folder of another
// controller, gets its address added (and its port when that is not
// enough); no folder changes hands. A controller listed twice (same address
// and port) is taken once and noted in `duplicates`. False with the problem
// when two still meet.
bool AssignFolders(std::vector<Controller>& controllers, const std::string& outFolder,
                   std::vector<std::string>& duplicates, std::string& problem);

// The command with the folder put before its file name, as typed at the
// prompt; the folder ends in "/". Empty with the problem when the command
// names no bare file.
std::string CommandWithFolder(const std::string& command, const std::string& folder, std::string& problem);

}  // namespace vosta::backup
