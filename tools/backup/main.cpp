// vosta-backup: backs up the programs of many robot controllers at once,
// through the terminal's own Telnet, command interception and transfer.
// See data/man/vosta-backup.1 and the README.
//
// Exit status: 0 when every controller succeeded, 1 when any failed (or the
// out folder cannot be used), 2 on bad arguments.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "BackupFolders.h"
#include "BackupRun.h"
#include "ExchangeText.h"
#include "History.h"
#include "HistoryCommands.h"
#include "Hooks.h"
#include "Options.h"
#include "Report.h"
#include "TerminalExchange.h"

using namespace vosta::backup;
namespace fs = std::filesystem;

namespace {

std::atomic<bool> stopRequested{false};

void OnStopSignal(int) { stopRequested = true; }

void InstallSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int BadArguments(const std::string& problem) {
    std::fprintf(stderr, "vosta-backup: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// The controllers of the command line or of the settings file.
// A bad entry of the host list stays in the run and fails there alone, with its reason.
bool ListControllers(const Options& options, const std::string& out, std::vector<Controller>& controllers,
                     std::string& problem) {
    if (!options.ini.empty()) {
        const std::optional<IniHostList> list = ReadIniHostList(options.ini, problem);
        if (!list) return false;
        for (const HostListEntry& entry : list->entries) {
            Controller controller{entry.address, list->port, entry.name, {}, {}, {}};
            if (entry.written.find(' ') != std::string::npos) {
                controller.problem = "\"" + entry.written + "\" is not an IPv4 address or a host name";
            } else if (std::string why = AddressProblem(entry.address); !why.empty()) {
                controller.problem = why + " (the entry reads \"" + Printable(entry.slot) + "\")";
            } else if (list->port <= 0 || list->port > 65535) {
                controller.problem = "the port " + std::to_string(list->port) + " (PortNo) is outside 1 to 65535";
            }
            controllers.push_back(std::move(controller));
        }
        if (controllers.empty()) {
            problem = options.ini + " lists no controller (IPAddress(0) to IPAddress(255) of [Settings])";
            return false;
        }
    } else {
        for (const std::string& host : options.hosts) {
            std::optional<Controller> controller = ParseHost(host, problem);
            if (!controller) return false;
            controllers.push_back(std::move(*controller));
        }
    }
    std::vector<std::string> duplicates;
    if (!AssignFolders(controllers, out, duplicates, problem)) return false;
    for (const std::string& duplicate : duplicates) {
        std::fprintf(stderr, "vosta-backup: %s is listed more than once; backed up once\n", duplicate.c_str());
    }
    return true;
}

// Whether the terminal takes the command, with the longest folder it can
// get, as a save into exactly that folder.
bool CheckCommand(const Options& options, const std::vector<Controller>& controllers, std::string& problem) {
    for (const Controller& controller : controllers) {
        const std::string folder = PartialFolder(controller.typedFolder);
        const std::string typed = CommandWithFolder(options.command, folder, problem);
        if (typed.empty()) return false;
        // Enter hands the interception the cursor row from column 1, which
        // holds the rest of the prompt and the typed line.
        const std::string row = options.prompt.substr(1) + typed;
        if (row.size() > 78) {
            problem = "--command \"" + options.command + "\" is too long: with the folder of " +
                      controller.typedFolder + " the line takes " + std::to_string(row.size()) +
                      " of the 78 characters the terminal reads";
            return false;
        }
        const InterceptionCheck check = CheckTypedLine(row);
        if (!check.save) {
            problem = "--command \"" + options.command +
                      "\" is no save command of the controller (save, vsave, vsavepro, vsavecal, zbsave)";
            return false;
        }
        if (!check.intercepted || check.directory != folder) {
            problem = "--command \"" + options.command + "\": the terminal would not save it into the folder " +
                      "(a file name takes up to 15 characters and an extension up to 15)";
            return false;
        }
    }
    return true;
}

// The descriptors of one job at most (its socket, the file of its save, the
// folder's reads and syncs, the settings file) and of the process besides.
constexpr rlim_t kDescriptorsPerJob = 8;
constexpr rlim_t kDescriptorsBesides = 32;

// The jobs the descriptor limit allows: the soft limit raised towards the
// hard one as far as the jobs need; fewer jobs, said on stderr, when even
// the hard limit is too low.
int JobsWithinDescriptors(int jobs, int controllers) {
    const rlim_t wanted = static_cast<rlim_t>(std::max(1, std::min(jobs, controllers)));
    const rlim_t needed = kDescriptorsBesides + kDescriptorsPerJob * wanted;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return jobs;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return jobs;
    const rlim_t room = limit.rlim_cur > kDescriptorsBesides ? limit.rlim_cur - kDescriptorsBesides : 0;
    const int allowed = static_cast<int>(std::max<rlim_t>(1, room / kDescriptorsPerJob));
    std::fprintf(stderr, "vosta-backup: --jobs %d lowered to %d: the limit of open files is %llu\n", jobs, allowed,
                 static_cast<unsigned long long>(limit.rlim_cur));
    return allowed;
}

// Why the --ssh-key file will not do: it cannot be opened for reading, is
// a folder or is empty. Its content is never read here (libssh2 reads it
// when the push authenticates), nor printed.
std::string KeyFileProblem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return "--ssh-key " + path + " cannot be read: " + std::strerror(errno);
    struct stat status {};
    const int statError = ::fstat(fd, &status) == 0 ? 0 : errno;
    ::close(fd);
    if (statError != 0) return "--ssh-key " + path + " cannot be read: " + std::strerror(statError);
    if (S_ISDIR(status.st_mode)) return "--ssh-key " + path + " is a folder, not a private key file";
    if (!S_ISREG(status.st_mode)) return "--ssh-key " + path + " is not a file";
    if (status.st_size == 0) return "--ssh-key " + path + " is empty, not a private key";
    return {};
}

// Beside it first, then renamed over it: never a half document. When it
// cannot be written, no older report stays to be taken for this run's.
bool WriteJson(const std::string& path, const std::string& text, std::string& problem) {
    const std::string temporary = path + ".partial";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            fs::remove(path, error);
            problem = "cannot write " + temporary;
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        fs::remove(path, error);
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

// A file for the report that the hooks read when --json names none.
std::string TemporaryReport() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vosta-backup-report-XXXXXX.json";
    const int fd = ::mkstemps(path.data(), 5);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

void Hook(const char* option, const std::string& command, const std::string& report) {
    std::string problem;
    const int status = RunHook(command, report, problem);
    if (status < 0) {
        std::fprintf(stderr, "vosta-backup: %s: %s\n", option, problem.c_str());
    } else if (status != 0) {
        std::fprintf(stderr, "vosta-backup: %s: the command exited with %d\n", option, status);
    }
}

// The end of every run, finished or not: the report written, the hooks run.
int Finish(const Options& options, RunInfo info, std::vector<ControllerResult> results,
           const std::vector<Controller>& controllers = {}) {
    info.ended = std::time(nullptr);
    // A run that ended before its controllers lists each of them as failed, with the run's reason.
    if (results.empty()) {
        for (const Controller& controller : controllers) {
            ControllerResult result;
            result.controller = controller;
            result.failure = FailureKind::NoTransfer;
            result.reason = "not backed up: " + info.failure;
            results.push_back(std::move(result));
        }
    }
    bool ok = info.failure.empty();
    bool changed = false;
    for (const ControllerResult& result : results) {
        if (!result.ok) ok = false;
        if (result.ok && (!result.changed || *result.changed)) changed = true;
    }
    if (!info.failure.empty()) std::fprintf(stderr, "vosta-backup: %s\n", info.failure.c_str());
    const bool hooks = (!ok && !options.onFailure.empty()) || (changed && !options.onChange.empty());
    std::string report = options.json;
    std::string temporary;
    std::string problem;
    const std::string text = JsonReport(results, info);
    if (!report.empty() && !WriteJson(report, text, problem)) {
        std::fprintf(stderr, "vosta-backup: %s\n", problem.c_str());
        ok = false;
        report.clear();
    }
    if (report.empty() && hooks) {
        temporary = TemporaryReport();
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
        report = temporary;
    }
    if (!ok && !options.onFailure.empty()) Hook("--on-failure", options.onFailure, report);
    if (changed && !options.onChange.empty()) Hook("--on-change", options.onChange, report);
    std::error_code error;
    if (!temporary.empty()) fs::remove(temporary, error);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && IsHistoryCommand(argv[1])) {
        return RunHistoryCommand(std::vector<std::string>(argv + 1, argv + argc), stdin, stdout, stderr);
    }
    std::string problem;
    const std::optional<Options> parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), problem);
    if (!parsed) return BadArguments(problem);
    Options options = *parsed;
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.keep > 0) std::fprintf(stderr, "vosta-backup: --keep is ignored: the history keeps every version\n");

    std::error_code error;
    const fs::path out = fs::absolute(options.out, error).lexically_normal();
    std::vector<Controller> controllers;
    if (!ListControllers(options, out.string(), controllers, problem)) return BadArguments(problem);
    if (!CheckCommand(options, controllers, problem)) return BadArguments(problem);
    // Before the run, not after it: a nightly run would otherwise lose its report.
    if (!options.json.empty()) {
        std::error_code error;
        const fs::path folder = fs::absolute(options.json, error).parent_path();
        if (!fs::is_directory(folder, error)) {
            return BadArguments("--json " + options.json + ": no folder " + folder.string());
        }
        if (fs::is_directory(options.json, error)) return BadArguments("--json " + options.json + " is a folder");
    }

    if (!options.sshKey.empty()) {
        if (const std::string why = KeyFileProblem(options.sshKey); !why.empty()) return BadArguments(why);
    }

    // Paths of the caller's working directory, before the run moves to the out folder.
    if (!options.json.empty()) options.json = fs::absolute(options.json, error).string();
    if (!options.sshKey.empty()) options.sshKey = fs::absolute(options.sshKey, error).string();
    if (!options.push.empty() && fs::exists(options.push, error)) options.push = fs::absolute(options.push).string();
    if (!options.push.empty() && options.branch.empty()) {
        char host[256] = "";
        ::gethostname(host, sizeof host - 1);
        options.branch = *host ? host : "vosta-backup";
    }
    if (!options.branch.empty() && git_reference_is_valid_name(("refs/heads/" + options.branch).c_str()) == 0) {
        return BadArguments("--branch " + options.branch + " is no branch name");
    }
    RunInfo info;
    info.started = std::time(nullptr);
    info.repository = out.string();
    fs::create_directories(out, error);
    if (!fs::is_directory(out, error)) {
        info.failure = "cannot use the folder " + options.out + (error ? ": " + error.message() : "");
        return Finish(options, info, {}, controllers);
    }
    // One run at a time in a folder: its index and scratch folder count on it.
    const int lock = ::open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        info.failure = "another vosta-backup is using " + out.string();
        return Finish(options, info, {}, controllers);
    }
    std::optional<History> history = History::OpenOrCreate(out, problem);
    if (!history) {
        info.failure = problem;
        return Finish(options, info, {}, controllers);
    }
    if (::chdir(out.c_str()) != 0) {
        info.failure = "cannot change to " + out.string() + ": " + std::strerror(errno);
        return Finish(options, info, {}, controllers);
    }
    std::vector<std::string> before;
    for (const Controller& controller : controllers) before.push_back(history->CommittedContent(controller.folder));

    options.jobs = JobsWithinDescriptors(options.jobs, static_cast<int>(controllers.size()));
    InstallSignals();
    const Progress::Mode mode = options.quiet                  ? Progress::Mode::Quiet
                                : ::isatty(STDOUT_FILENO) != 0 ? Progress::Mode::Live
                                                               : Progress::Mode::Plain;
    Progress progress(controllers, mode, stdout);
    RunSettings settings;
    settings.outFolder = out.string();
    settings.command = options.command;
    settings.prompt = options.prompt;
    settings.jobs = options.jobs;
    settings.idleSeconds = options.timeoutSeconds;
    settings.totalSeconds = options.totalSeconds;
    settings.maxBytes = options.maxBytes;
    settings.maxFiles = options.maxFiles;
    settings.firstBackupRoom = options.minFree;
    settings.retries = options.retries;

    std::vector<ControllerResult> results;
    std::atomic<bool> done{false};
    std::thread run([&] {
        results = RunBackups(controllers, settings, progress, stopRequested);
        done = true;
    });
    while (!done) {
        progress.Redraw(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(mode == Progress::Mode::Live ? 200 : 50));
    }
    run.join();
    progress.Redraw(true);

    // The history: the good backups' folders into the index (their blobs
    // already written by their jobs), whether each changed read from the
    // trees, the run one commit.
    std::vector<FolderToStage> stored;
    for (ControllerResult& result : results) {
        if (result.ok) stored.push_back({result.controller.folder, std::move(result.stored)});
    }
    const std::optional<std::vector<std::string>> contents = history->Stage(stored, problem);
    if (!contents) {
        info.failure = problem;
    } else {
        for (size_t i = 0, next = 0; i < results.size(); ++i) {
            ControllerResult& result = results[i];
            result.previousContent = before[i];
            result.content = result.ok ? (*contents)[next++] : before[i];
            if (result.ok && !before[i].empty()) result.changed = result.content != before[i];
        }
    }
    const std::string summary = Summary(results);
    std::fputs(summary.c_str(), stdout);
    std::fflush(stdout);
    if (contents) {
        // The summary's first line is the commit's subject, the rest its body.
        std::string message = summary;
        if (const size_t end = message.find('\n'); end != std::string::npos && end + 1 < message.size()) {
            message.insert(end + 1, "\n");
        }
        const std::optional<std::string> commit = history->Commit(message, problem);
        if (commit) {
            info.commit = *commit;
            // The local commit stays whatever the push does.
            if (!options.push.empty() && !history->Push(options.push, options.branch, options.sshKey, problem))
                info.failure = problem;
        } else {
            info.failure = problem;
        }
    }
    return Finish(options, info, results);
}
