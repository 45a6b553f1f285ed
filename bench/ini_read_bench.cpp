// A host dialog's opening: the current host and the 256 slots, 514 keys of
// section "Settings", read from a settings file just under the size limit
// (a full host list, then comment lines to 1 MiB). Key by key every read
// takes the whole file apart again; from one reading (the dialogs' way) the
// file is read and taken apart once.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"
#include "ini/SettingsKeys.h"
#include "posix/IniProfile.h"
#include "settings/SettingsFile.h"
#include "support/TempDirectory.h"

namespace {

using namespace vosta;

IniFileStore store;  // the settings store on disk

// A full host list, its current host, and comment lines up to the limit.
std::string FullFileUnderTheLimit() {
    std::string ini = "[Settings]\r\nIPAddress=192.168.0.7\r\nIPName=ROBOT-7\r\n";
    for (int n = 0; n < kHostListSlots; ++n) {
        ini += HostListKey(kHostAddressKey, n) + "=192.168.0." + std::to_string(n) + "\r\n";
        ini += HostListKey(kHostNameKey, n) + "=ROBOT-" + std::to_string(n) + "\r\n";
    }
    const std::string filler = ";" + std::string(78, 'x') + "\r\n";
    while (ini.size() + filler.size() <= kSettingsFileSizeLimit) ini += filler;
    return ini;
}

void OpenDialog(const HostSettingsReader& keys, benchmark::State& state) {
    const std::string address = keys.ReadString(kHostAddressKey, kHostListDefault, kHostListReadSize);
    HostList hosts;
    hosts.LoadSlots(keys, address);
    if (hosts.selectedHostIndex != 7) state.SkipWithError("the current host was not found");
}

void BM_DialogOpeningKeyByKey(benchmark::State& state) {
    test::TempDirectory dir;
    dir.Write(kSettingsFileName, FullFileUnderTheLimit());
    const SettingsFile file = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    const SettingsFileHostSettings settings(file);
    for (auto _ : state) OpenDialog(settings, state);  // each key its own reading of the file
    state.counters["keys"] = 2 + 2 * kHostListSlots;
}
BENCHMARK(BM_DialogOpeningKeyByKey)->Unit(benchmark::kMillisecond);

void BM_DialogOpeningReadOnce(benchmark::State& state) {
    test::TempDirectory dir;
    dir.Write(kSettingsFileName, FullFileUnderTheLimit());
    const SettingsFile file = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    const SettingsFileHostSettings settings(file);
    for (auto _ : state) OpenDialog(*settings.ReadAll(), state);
    state.counters["keys"] = 2 + 2 * kHostListSlots;
}
BENCHMARK(BM_DialogOpeningReadOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
