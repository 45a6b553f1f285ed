// The host list editor's OK: all 256 slots written key by key, IPAddress(n)
// then IPName(n), through the settings file into a folder of its own. Two
// cases where every key changes: a folder with no settings file yet (the file
// grows from nothing), and a full list already stored beside the other keys;
// and the case where none changes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "posix/IniProfile.h"
#include "settings/SettingsFile.h"
#include "support/TempDirectory.h"

namespace {

vosta::IniFileStore store;  // the settings store on disk

using namespace vosta;

void WriteFullHostList(const SettingsFile& settings, int round) {
    for (int n = 0; n < kHostListSlots; ++n) {
        std::string address = "192.168." + std::to_string(n) + "." + std::to_string(round % 250);
        std::string name = "ROBOT-CELL-" + std::to_string(n) + "-" + std::to_string(round);
        settings.WriteString(kSectionSettings, HostListKey(kHostAddressKey, n).c_str(), address);
        settings.WriteString(kSectionSettings, HostListKey(kHostNameKey, n).c_str(), name);
    }
}

void BM_HostListOkIntoEmptyFolder(benchmark::State& state) {
    test::TempDirectory dir;
    SettingsFile settings = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(settings.SettingsFilePath());
        state.ResumeTiming();
        WriteFullHostList(settings, round++);
    }
    state.counters["keys"] = 2 * kHostListSlots;
}
BENCHMARK(BM_HostListOkIntoEmptyFolder)->Unit(benchmark::kMillisecond);

void BM_HostListOkOverFullList(benchmark::State& state) {
    test::TempDirectory dir;
    SettingsFile settings = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    settings.WriteString(kSectionSettings, kWindowPosKey, kWindowPosDefault);
    WriteFullHostList(settings, 0);
    settings.WriteString(kSectionSettings, kLanguageKey, "1");
    int round = 1;
    for (auto _ : state) WriteFullHostList(settings, round++);
    state.counters["keys"] = 2 * kHostListSlots;
}
BENCHMARK(BM_HostListOkOverFullList)->Unit(benchmark::kMillisecond);

// The same OK as one batch of 512 keys: one replace of the file.
void BM_HostListOkOverFullListBatched(benchmark::State& state) {
    test::TempDirectory dir;
    SettingsFile settings = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    settings.WriteString(kSectionSettings, kWindowPosKey, kWindowPosDefault);
    WriteFullHostList(settings, 0);
    int round = 1;
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::string>> keys;
        for (int n = 0; n < kHostListSlots; ++n) {
            keys.emplace_back(HostListKey(kHostAddressKey, n),
                              "192.168." + std::to_string(n) + "." + std::to_string(round % 250));
            keys.emplace_back(HostListKey(kHostNameKey, n),
                              "ROBOT-CELL-" + std::to_string(n) + "-" + std::to_string(round));
        }
        ++round;
        settings.WriteStrings(kSectionSettings, keys);
    }
    state.counters["keys"] = 2 * kHostListSlots;
}
BENCHMARK(BM_HostListOkOverFullListBatched)->Unit(benchmark::kMillisecond);

// The usual OK: the list was opened and confirmed with no entry changed, so
// every key already holds its value and no write replaces the file.
void BM_HostListOkUnchanged(benchmark::State& state) {
    test::TempDirectory dir;
    SettingsFile settings = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    WriteFullHostList(settings, 0);
    for (auto _ : state) WriteFullHostList(settings, 0);
    state.counters["keys"] = 2 * kHostListSlots;
}
BENCHMARK(BM_HostListOkUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
