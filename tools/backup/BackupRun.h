#pragma once
// A whole run: every controller backed up by a pool of jobs, each with a
// terminal of its own, saving into the scratch folder; a complete save
// replaces the controller's folder in the work tree, a failed one is kept
// in the scratch folder, marked failed. The job that made a good backup
// writes its files into the history's objects while the others still
// transfer, so that the run's commit only has to put their ids together.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "History.h"
#include "Options.h"
#include "TerminalExchange.h"

namespace vosta::backup {

struct ControllerResult {
    Controller controller;
    bool started = false;
    bool ok = false;
    FailureKind failure = FailureKind::None;
    std::string reason;
    std::string folder;        // the controller's folder in the work tree; empty when it has none yet
    std::string failedFolder;  // what a failed save left, in the scratch folder; empty when nothing
    int files = 0;
    long long bytes = 0;
    double seconds = 0;
    std::optional<bool> changed;  // nothing for a first backup and for a failure
    std::string content;          // the git tree id of its folder after the run; empty when none
    std::string previousContent;  // the one before the run; empty when none
    // A good backup's files as its job wrote them into the history's
    // objects; nothing for a failure, or when they could not be written
    // (the commit then reads them from the disk).
    std::optional<std::vector<StoredFile>> stored;
};

struct RunSettings {
    std::string outFolder;  // absolute; the working directory while the run goes on
    std::string command;
    std::string prompt;
    int jobs = 8;
    int idleSeconds = 60;     // --timeout: the most time without a byte from the controller
    int totalSeconds = 3600;  // --total-timeout: the most time of one controller's exchange
    long long maxBytes = 1LL << 30;
    int maxFiles = 10000;
    long long firstBackupRoom = 16LL << 20;  // free bytes needed before a first backup
    int retries = 1;
};

// What a run tells while it goes on; called from the jobs' threads, one at a time.
class RunEvents {
public:
    virtual ~RunEvents() = default;
    virtual void Stage(size_t index, ExchangeStage stage) = 0;
    virtual void Bytes(size_t index, long long bytes) = 0;
    virtual void Finished(size_t index, const ControllerResult& result) = 0;
};

// Backs up every controller, `settings.jobs` at a time, with the working
// directory at the out folder (relative folders are typed at the prompt).
// A stop ends the exchanges under way and starts no more.
std::vector<ControllerResult> RunBackups(const std::vector<Controller>& controllers, const RunSettings& settings,
                                         RunEvents& events, const std::atomic<bool>& stop);

// The folder typed for a backup in progress: .vosta/NAME.partial/.
std::string PartialFolder(const std::string& controllerFolder);

// The free bytes of the disk that holds the folder; nothing when it cannot be told.
std::optional<long long> FreeBytes(const std::string& folder);

// The free bytes a controller's backup needs before it starts: 1.1 times
// its last complete backup, or firstBackupRoom when it has none.
long long NeededRoom(const std::filesystem::path& controllerFolder, long long firstBackupRoom);

}  // namespace vosta::backup
