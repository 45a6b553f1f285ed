// vosta-backup over a simulated plant: 100 controllers in one simulator
// process (--count 100), each saving a 1 MB program, backed up with
// --jobs 1 and with --jobs 32. Each iteration runs the real program into a
// fresh out folder and measures its wall time; beside it, the program's own
// processor time (user and system, from wait4) per controller, and the mean
// time of one controller's exchange as the report gives it, the time the
// transfer takes.
//
// Twice: against controllers that send as fast as loopback and the
// simulator go (the second argument 0), where the run is bound by the
// processors of this machine, which the simulator shares; and against
// controllers paced to 2 MB/s (--save-rate), where a controller's time is
// mostly waiting, as with a real controller busy with its own work.
//
// The backups go into a temporary folder under VOSTA_BENCH_DIR (the
// system's temporary folder by default); each is put on the disk once,
// before its folder is named complete.
//
//   build/release/bench/backup_bench [--benchmark_filter=...]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SimProcess.h"
#include "support/TempDirectory.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kControllers = 100;
constexpr size_t kProgramBytes = 1 << 20;

const std::string kSimBinary = vosta::test::SimBinary();
const std::string kBackupBinary = VOSTA_TOOLS_DIR "/backup/vosta-backup";

std::string ProgramText(int controller) {
    std::string text;
    for (int line = 0; text.size() < kProgramBytes; ++line) {
        text += "  JMOVE cell" + std::to_string(controller) + "_" + std::to_string(line) + " SPEED 100\r\n";
    }
    text.resize(kProgramBytes);
    return text;
}

// Starts a program with its output thrown away.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copy = arguments;
    for (std::string& argument : copy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(failed));
    return pid;
}

// The simulated plant: one simulator for all of the controllers, sending
// at most rate bytes a second (0: no limit), and a folder for the backups.
class Plant {
public:
    explicit Plant(long rate)
        : sim_(kSimBinary,
               rate > 0 ? std::vector<std::string>{"--save-rate", std::to_string(rate)} : std::vector<std::string>{},
               false, kControllers),
          folder_(BenchParent()) {
        for (int i = 0; i < kControllers; ++i) {
            std::ofstream(sim_.StoreOf(static_cast<size_t>(i)) / "backup.as", std::ios::binary) << ProgramText(i + 1);
            hosts_.push_back("127.0.0.1:" + std::to_string(sim_.PortOf(static_cast<size_t>(i))) + "=cell" +
                             std::to_string(i + 1));
        }
    }

    const fs::path& Folder() const { return folder_.Path(); }
    const std::vector<std::string>& Hosts() const { return hosts_; }

private:
    // The parent of the backups' folder: VOSTA_BENCH_DIR, or (empty) the system's temporary folder.
    static fs::path BenchParent() {
        const char* parent = std::getenv("VOSTA_BENCH_DIR");
        return parent && *parent ? fs::path(parent) : fs::path();
    }

    vosta::test::SimProcess sim_;
    vosta::test::TempDirectory folder_;
    std::vector<std::string> hosts_;
};

Plant& ThePlant(long rate) {
    static std::map<long, std::unique_ptr<Plant>> plants;
    auto& plant = plants[rate];
    if (!plant) plant = std::make_unique<Plant>(rate);
    return *plant;
}

// The mean of the "seconds" of the report's controllers.
double MeanExchangeSeconds(const fs::path& report) {
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double sum = 0;
    int count = 0;
    for (size_t at = 0; (at = text.find("\"seconds\": ", at)) != std::string::npos; ++count) {
        at += 11;
        sum += std::strtod(text.c_str() + at, nullptr);
    }
    return count > 0 ? sum / count : 0;
}

void BackupPlant(benchmark::State& state) {
    const int jobs = static_cast<int>(state.range(0));
    Plant& plant = ThePlant(state.range(1));
    double cpuSeconds = 0, exchangeSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        const fs::path out = plant.Folder() / ("out-" + std::to_string(jobs) + "-" + std::to_string(runs));
        const fs::path report = plant.Folder() / "report.json";
        std::vector<std::string> arguments = {kBackupBinary,        "--out",   out.string(), "--jobs",
                                              std::to_string(jobs), "--quiet", "--json",     report.string()};
        for (const std::string& host : plant.Hosts()) {
            arguments.push_back("--host");
            arguments.push_back(host);
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = Spawn(arguments);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vosta-backup failed");
            break;
        }
        state.SetIterationTime(wall);
        cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        exchangeSeconds += MeanExchangeSeconds(report);
        ++runs;
        std::error_code ignored;
        fs::remove_all(out, ignored);  // outside the manual time
    }
    if (runs == 0) return;
    state.counters["controllers"] = kControllers;
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(kControllers) * kProgramBytes / 1e6 * runs, benchmark::Counter::kIsRate);
    state.counters["tool_cpu_ms_per_controller"] = cpuSeconds / runs / kControllers * 1e3;
    state.counters["exchange_ms_per_controller"] = exchangeSeconds / runs * 1e3;
}

}  // namespace

// Arguments: jobs, the controllers' rate in bytes a second (0: unpaced).
// One run of 100 MB through one job at a time is long; three with 32 jobs.
constexpr long kPaced = 2000000;
BENCHMARK(BackupPlant)->Args({1, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BackupPlant)->Args({32, 0})->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BackupPlant)->Args({1, kPaced})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BackupPlant)->Args({32, kPaced})->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
