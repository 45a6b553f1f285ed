#include "BackupRun.h"

#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "BackupFolders.h"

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

// One controller, start to end.
ControllerResult BackUp(const Controller& controller, const RunSettings& settings, ExchangeEvents& events,
                        const std::atomic<bool>& stop) {
    const auto started = Clock::now();
    ControllerResult result;
    result.controller = controller;
    result.started = true;
    auto fail = [&](FailureKind failure, std::string reason) {
        result.failure = failure;
        result.reason = std::move(reason);
        result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return result;
    };

    const fs::path home = controller.folder;  // relative to the out folder, the working directory
    std::error_code error;
    const bool madeHome = !fs::exists(home, error);
    fs::create_directories(home, error);
    if (error)
        return fail(FailureKind::NoTransfer, "cannot create the folder " + controller.folder + ": " + error.message());
    const std::string stamp = FreeStamp(home, Stamp(std::time(nullptr)));
    if (stamp.empty()) return fail(FailureKind::NoTransfer, "every folder name of this second is taken");
    const fs::path partial = home / (stamp + kPartialSuffix);
    fs::create_directory(partial, error);
    if (error) return fail(FailureKind::NoTransfer, "cannot create " + partial.string() + ": " + error.message());

    ExchangeRequest request;
    request.address = controller.address;
    request.port = controller.port;
    request.prompt = settings.prompt;
    request.folder = PartialFolder(controller.folder, stamp);
    std::string problem;
    request.typedLine = CommandWithFolder(settings.command, request.folder, problem);
    request.retries = settings.retries;
    request.deadline = started + std::chrono::seconds(settings.timeoutSeconds);
    request.stop = &stop;
    const ExchangeResult exchange = RunExchange(request, events);

    result.files = exchange.files;
    result.bytes = exchange.bytes;
    std::string kept = stamp;
    if (exchange.failure == FailureKind::None) {
        const std::optional<FolderContent> content = HashFolder(partial);
        if (!content || content->files == 0) {
            result.failure = FailureKind::NoTransfer;
            result.reason = content ? "the transfer left no file" : "the saved files cannot be read back";
        } else if (!SyncFolder(partial)) {
            result.failure = FailureKind::NoTransfer;
            result.reason = "the saved files cannot be put on the disk";
        } else {
            // Complete on the disk first, then named complete.
            fs::rename(partial, home / stamp, error);
            if (!error) SyncFolder(home);
            if (error) {
                result.failure = FailureKind::NoTransfer;
                result.reason = "cannot name the backup " + stamp + ": " + error.message();
            } else {
                result.ok = true;
                result.files = content->files;
                result.bytes = content->bytes;
                result.folder = (fs::path(settings.outFolder) / home / stamp).string();
                if (const auto previous = PreviousBackup(home, stamp)) {
                    const std::optional<FolderContent> before = HashFolder(home / previous->name);
                    if (before) result.changed = before->sha256 != content->sha256;
                }
            }
        }
    } else {
        result.failure = exchange.failure;
        result.reason = exchange.reason;
    }
    if (!result.ok) {
        // What arrived stays, in a folder that says it failed; nothing, when nothing did.
        if (EmptyFolder(partial)) {
            fs::remove(partial, error);
            kept.clear();
        } else {
            kept = stamp + kFailedSuffix;
            fs::rename(partial, home / kept, error);
            result.folder = (fs::path(settings.outFolder) / home / (error ? stamp + kPartialSuffix : kept)).string();
        }
    }
    if (settings.keep > 0) result.removed = PruneBackups(home, settings.keep, kept);
    if (madeHome && EmptyFolder(home)) fs::remove(home, error);
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

}  // namespace

std::string PartialFolder(const std::string& controllerFolder, const std::string& stamp) {
    return controllerFolder + "/" + stamp + kPartialSuffix + "/";
}

std::vector<ControllerResult> RunBackups(const std::vector<Controller>& controllers, const RunSettings& settings,
                                         RunEvents& events, const std::atomic<bool>& stop) {
    std::vector<ControllerResult> results(controllers.size());
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto job = [&] {
        for (size_t index; !stop && (index = next++) < controllers.size();) {
            JobEvents jobEvents(index, events, lock);
            ControllerResult result = BackUp(controllers[index], settings, jobEvents, stop);
            std::lock_guard<std::mutex> hold(lock);
            results[index] = std::move(result);
            events.Finished(index, results[index]);
        }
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
