#include "BackupRun.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/statvfs.h>

#include <arpa/inet.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "BackupFolders.h"
#include "History.h"

namespace vosta::backup {
namespace {

namespace fs = std::filesystem;

// The exchange's events, passed on with the controller's index; serialised
// by the run's lock.
class JobEvents : public ExchangeEvents {
public:
    JobEvents(size_t index, RunEvents& events, std::mutex& lock) : index_(index), events_(events), lock_(lock) {}
    void Stage(ExchangeStage stage) override {
        std::lock_guard<std::mutex> hold(lock_);
        events_.Stage(index_, stage);
    }
    void BytesWritten(long long total) override {
        std::lock_guard<std::mutex> hold(lock_);
        events_.Bytes(index_, total);
    }

private:
    size_t index_;
    RunEvents& events_;
    std::mutex& lock_;
};

bool EmptyFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && fs::is_empty(folder, error) && !error;
}

bool IsIpv4(const std::string& text) {
    in_addr parsed{};
    return ::inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

// The IPv4 address of a controller's address or host name; false with the reason.
bool ResolveAddress(const std::string& name, std::string& address, std::string& reason) {
    if (IsIpv4(name)) {
        address = name;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (code != 0 || found == nullptr) {
        reason = "the host name " + name + " does not resolve (" + ::gai_strerror(code) + ")";
        return false;
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    address = text;
    return true;
}

// A controller's exchange, and what its conclusion needs.
struct Attempt {
    ControllerResult result;
    Clock::time_point started;
    bool saved = false;  // the exchange went through: the save is to be judged and put in place
};

// A failed save: what arrived stays, in a folder of the scratch folder that
// says it failed; nothing, when nothing did, or when it is what filled the
// disk or passed a cap.
void KeepWhatFailed(ControllerResult& result, const RunSettings& settings) {
    const fs::path scratch = fs::path(kScratchFolder);
    const fs::path partial = scratch / fs::u8path(result.controller.folder + kPartialSuffix);
    std::error_code error;
    const bool discard = result.failure == FailureKind::CapReached || result.failure == FailureKind::DiskFull;
    if (discard) fs::remove_all(partial, error);
    if (discard || EmptyFolder(partial)) {
        fs::remove(partial, error);
    } else {
        const fs::path failed = scratch / result.controller.folder;
        fs::create_directories(failed, error);
        const std::string stamp = FreeStamp(failed, Stamp(std::time(nullptr)));
        const fs::path kept = failed / (stamp + kFailedSuffix);
        if (!stamp.empty()) fs::rename(partial, kept, error);
        result.failedFolder = (fs::path(settings.outFolder) / (stamp.empty() || error ? partial : kept)).string();
    }
}

// After a controller's exchange: the work tree's folder is the newest good
// backup, this one or an earlier one, with the file that says whose it is.
void MarkOwner(ControllerResult& result, const RunSettings& settings) {
    const fs::path home = fs::u8path(result.controller.folder);
    std::error_code error;
    if (fs::is_directory(home, error)) {
        WriteFolderOwner(home, OwnerOf(result.controller));
        result.folder = (fs::path(settings.outFolder) / home).string();
    }
}

// The controller's time in the run, from its start until now.
void NoteSeconds(Attempt& attempt) {
    attempt.result.seconds = std::chrono::duration<double>(Clock::now() - attempt.started).count();
}

// One controller up to the end of its exchange. A failure ends here: what
// it left is kept or removed before the job's next controller looks at the
// free space. A save that went through is left to Conclude.
Attempt Transfer(const Controller& controller, const RunSettings& settings, ExchangeEvents& events,
                 const std::atomic<bool>& stop) {
    Attempt attempt;
    attempt.started = Clock::now();
    ControllerResult& result = attempt.result;
    result.controller = controller;
    result.started = true;
    auto fail = [&](FailureKind failure, std::string reason) {
        result.failure = failure;
        result.reason = std::move(reason);
        NoteSeconds(attempt);
        return std::move(attempt);
    };

    if (!controller.problem.empty()) return fail(FailureKind::BadEntry, controller.problem);
    std::string address;
    if (!ResolveAddress(controller.address, address, result.reason)) {
        return fail(FailureKind::BadEntry, result.reason);
    }

    // The save goes into the scratch folder; the work tree's folder is
    // replaced by it only once it is complete.
    const fs::path home = fs::u8path(controller.folder);  // relative to the out folder, the working directory
    const fs::path scratch = fs::path(kScratchFolder);
    std::error_code error;
    // Room first: a controller that cannot fit takes none of what the others need.
    const long long needed = NeededRoom(home, settings.firstBackupRoom);
    if (const std::optional<long long> free = FreeBytes("."); free && *free < needed) {
        return fail(FailureKind::NoRoom, "not enough free space: " + std::to_string(*free) + " bytes free, " +
                                             std::to_string(needed) + " needed");
    }
    const fs::path partial = scratch / fs::u8path(controller.folder + kPartialSuffix);
    fs::remove_all(partial, error);  // what a run that was killed left
    fs::create_directories(partial, error);
    if (error) return fail(FailureKind::NoTransfer, "cannot create " + partial.string() + ": " + error.message());

    ExchangeRequest request;
    request.address = address;
    request.port = controller.port;
    request.prompt = settings.prompt;
    request.folder = PartialFolder(controller.typedFolder);
    request.diskFolder = PartialFolder(controller.folder);
    std::string problem;
    request.typedLine = CommandWithFolder(settings.command, request.folder, problem);
    request.retries = settings.retries;
    request.deadline = attempt.started + std::chrono::seconds(settings.totalSeconds);
    request.totalSeconds = settings.totalSeconds;
    request.idleSeconds = settings.idleSeconds;
    request.maxBytes = settings.maxBytes;
    request.maxFiles = settings.maxFiles;
    request.stop = &stop;
    const ExchangeResult exchange = RunExchange(request, events);

    result.files = exchange.files;
    result.bytes = exchange.bytes;
    if (exchange.failure == FailureKind::None) {
        attempt.saved = true;
        return attempt;
    }
    result.failure = exchange.failure;
    result.reason = exchange.reason;
    KeepWhatFailed(result, settings);
    MarkOwner(result, settings);
    NoteSeconds(attempt);
    return attempt;
}

// A save that went through, judged and put in place: read back, put on the
// disk, then named the controller's folder of the work tree; a good one's
// files written into the history's objects with the job's own handle of
// it. Only a good backup's files: a failed save never reaches the history,
// not even as an object that no commit names. Files that cannot be written
// here are read from the disk by the run's commit, which says why when it
// fails there too.
ControllerResult Conclude(Attempt attempt, const RunSettings& settings, std::optional<History>& history) {
    ControllerResult& result = attempt.result;
    const fs::path home = fs::u8path(result.controller.folder);
    const fs::path partial = fs::path(kScratchFolder) / fs::u8path(result.controller.folder + kPartialSuffix);
    const std::optional<FolderSize> size = MeasureFolder(partial);
    if (!size || size->files == 0) {
        result.failure = FailureKind::NoTransfer;
        result.reason = size ? "the transfer left no file" : "the saved files cannot be read back";
    } else if (!SyncFolder(partial)) {
        result.failure = FailureKind::NoTransfer;
        result.reason = "the saved files cannot be put on the disk";
    } else if (std::string problem = ReplaceFolder(partial, home); !problem.empty()) {
        result.failure = FailureKind::NoTransfer;
        result.reason = problem;
    } else {
        result.ok = true;
        result.files = size->files;
        result.bytes = size->bytes;
    }
    if (!result.ok) KeepWhatFailed(result, settings);
    MarkOwner(result, settings);  // for a good one before its files are stored: the owner file is one of them
    if (result.ok) {
        std::string problem;
        if (!history) history = History::Open(settings.outFolder, problem);
        if (history) result.stored = history->StoreFolder(result.controller.folder, problem);
    }
    NoteSeconds(attempt);
    return std::move(attempt.result);
}

}  // namespace

std::string PartialFolder(const std::string& controllerFolder) {
    return std::string(kScratchFolder) + "/" + controllerFolder + kPartialSuffix + "/";
}

std::optional<long long> FreeBytes(const std::string& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
    return static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
}

long long NeededRoom(const fs::path& controllerFolder, long long firstBackupRoom) {
    // The last good version is the work tree's folder itself.
    const std::optional<FolderSize> last = MeasureFolder(controllerFolder);
    if (!last || last->bytes == 0) return firstBackupRoom;
    return static_cast<long long>(std::ceil(static_cast<double>(last->bytes) * 1.1));
}

std::vector<ControllerResult> RunBackups(const std::vector<Controller>& controllers, const RunSettings& settings,
                                         RunEvents& events, const std::atomic<bool>& stop) {
    std::vector<ControllerResult> results(controllers.size());
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto finish = [&](size_t index, ControllerResult result) {
        std::lock_guard<std::mutex> hold(lock);
        results[index] = std::move(result);
        events.Finished(index, results[index]);
    };
    auto job = [&] {
        // The job's own handle of the history, opened at its first good backup.
        std::optional<History> history;
        // A good save is concluded (put on the disk, in place and into the
        // history's objects) while the job's next controller transfers;
        // one at a time, each on a thread of its own.
        std::thread concluding;
        for (size_t index; !stop && (index = next++) < controllers.size();) {
            JobEvents jobEvents(index, events, lock);
            Attempt attempt = Transfer(controllers[index], settings, jobEvents, stop);
            if (concluding.joinable()) concluding.join();
            if (!attempt.saved) {
                finish(index, std::move(attempt.result));
                continue;
            }
            concluding =
                std::thread([&, index](Attempt saved) { finish(index, Conclude(std::move(saved), settings, history)); },
                            std::move(attempt));
        }
        if (concluding.joinable()) concluding.join();
    };
    std::vector<std::thread> jobs;
    const size_t count = std::min<size_t>(static_cast<size_t>(settings.jobs), controllers.size());
    for (size_t i = 0; i < count; ++i) jobs.emplace_back(job);
    for (std::thread& thread : jobs) thread.join();

    for (size_t index = 0; index < controllers.size(); ++index) {
        if (results[index].started) continue;
        results[index].controller = controllers[index];
        results[index].failure = FailureKind::Interrupted;
        results[index].reason = "not started: the run was stopped";
    }
    return results;
}

}  // namespace vosta::backup
