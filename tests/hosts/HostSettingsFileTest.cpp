// The host list through the real settings file in a folder of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostDialogFakes.h"
#include "headless/HeadlessWindow.h"
#include "headless/SettingsFileName.h"
#include "hosts/HostList.h"
#include "hosts/HostListDialog.h"
#include "hosts/HostSettings.h"
#include "hosts/SelConnectDialog.h"
#include "posix/IniProfile.h"
#include "posix/WorkingDirectory.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

// Saves two slots and loads them into a second HostList, so that what is checked can have come
// from the file alone. The blank inside ROBOT A is gone after the round trip, while the
// double-byte name keeps its bytes.
TEST(HostSettingsFileTest, SavedSlotsReadBackFromTheIniFileOfTheWorkingDirectory) {
    // The working directory belongs to the whole process, so it is kept here and set back at the
    // end for the tests that run later.
    const std::string saved = CurrentWorkingDirectory().value_or("/");
    test::TempDirectory dir;
    ASSERT_TRUE(ChangeWorkingDirectory(dir.Path()));

    SettingsFile file(test::DiskSettings(), test::DiskDirectories(), kSettingsFileName);
    SettingsFileHostSettings settings(file);
    HostList hosts;
    hosts.SetSlot(0, "10.0.0.1    : ROBOT A");
    hosts.SetSlot(1, "10.0.0.2    : \x83\x8d\x83{");  // ロボ
    hosts.SaveSlots(settings);

    HostList reloaded;
    reloaded.selectedHostIndex = -1;
    reloaded.LoadSlots(settings, "10.0.0.2");
    EXPECT_STREQ(reloaded.Slot(0), "10.0.0.1    : ROBOTA");
    EXPECT_STREQ(reloaded.Slot(1), "10.0.0.2    : \x83\x8d\x83{");
    EXPECT_TRUE(reloaded.SlotIsEmpty(2));
    EXPECT_EQ(reloaded.selectedHostIndex, 1);

    const std::string text = dir.Read(kSettingsFileName);
    // Slots without a host are written too: the key of the last slot, 255, stands in the file with
    // nothing set for it.
    EXPECT_NE(text.find("IPAddress(0)=10.0.0.1"), std::string::npos);
    EXPECT_NE(text.find("IPName(255)="), std::string::npos);

    ChangeWorkingDirectory(saved);
}

// The files on disk, each whole reading of the file counted: a key read
// alone reads it, and so does a reading of all keys at once.
class CountingStore : public SettingsStore {
public:
    std::string ReadString(const std::string& path, const char* section, const char* key, const char* defaultText,
                           int maximumLength) override {
        ++reads;
        return disk_.ReadString(path, section, key, defaultText, maximumLength);
    }
    int ReadInt(const std::string& path, const char* section, const char* key, int defaultValue) override {
        ++reads;
        return disk_.ReadInt(path, section, key, defaultValue);
    }
    bool WriteStrings(const std::string& path, const char* section,
                      const std::vector<std::pair<std::string, std::string>>& keysAndValues) override {
        // Counts calls, not keys, so a batch of many keys adds one.
        ++writes;
        return disk_.WriteStrings(path, section, keysAndValues);
    }
    std::unique_ptr<SettingsReader> ReadAll(const std::string& path) override {
        ++reads;
        return disk_.ReadAll(path);
    }
    // Passed on without a count, so that a check of the size does not show up as a reading.
    bool IsOverSizeLimit(const std::string& path) override { return disk_.IsOverSizeLimit(path); }

    int reads = 0;
    int writes = 0;

private:
    IniFileStore disk_;
};

// Each opening asks 514 keys (the current host and 256 slots of two keys);
// they come from one reading of the file, which a big file made costly.
TEST(HostSettingsFileTest, EachDialogReadsTheFileOnceWhenItOpens) {
    test::TempDirectory dir;
    // The first IPAddress(0) wins over the later "shadowed", key and section names match in either
    // case, and the second [settings] block still supplies slot 3. The slot 2 address under [Font]
    // does not count. Slot 2 is thus empty and the list shows three rows, with FOUR in row 2.
    dir.Write(kSettingsFileName,
              "[Settings]\r\nIPAddress=10.0.0.2\r\nIPName=TWO\r\n"
              "IPAddress(0)=10.0.0.1\r\nIPName(0)=ONE\r\nipaddress(1)=10.0.0.2\r\nIPNAME(1)=TWO\r\n"
              "IPAddress(0)=shadowed\r\n[Font]\r\nIPAddress(2)=other section\r\n"
              "[settings]\r\nIPAddress(3)=10.0.0.4\r\nIPName(3)=\"FOUR\"\r\n");
    CountingStore store;
    const SettingsFile file = SettingsFile::InDirectory(store, dir.Path(), kSettingsFileName);
    SettingsFileHostSettings settings(file);
    HostList hosts;
    test::ScriptedRunner runner;
    test::RecordingConnector connector;
    HeadlessMessageBoxes boxes;
    MessageCatalog messages(boxes);
    using Lines = std::vector<std::string>;
    const Lines listed{"10.0.0.1    : ONE", "10.0.0.2    : TWO", "10.0.0.4    : FOUR"};

    runner.selConnect = [](SelConnectDialog& dialog, test::FakeHostControls&) { dialog.OnCancel(); };
    RunSelConnect(hosts, settings, connector, messages, runner);
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(runner.controls.entries, listed);
    EXPECT_EQ(runner.controls.selected, 1);
    EXPECT_EQ(runner.controls.address, "10.0.0.2");
    // The dialog was cancelled, yet the connector has the name: the current host is handed over
    // when the dialog opens.
    EXPECT_EQ(connector.name, "TWO");

    // Only the readings start again from 0. The writes are left to add up, so the 1 expected below
    // also shows that the cancelled Sel Connect wrote nothing.
    store.reads = 0;
    runner.editor = [](HostListDialog& dialog, test::FakeHostControls&) { dialog.OnOK(); };
    RunHostListEditor(hosts, settings, "10.0.0.4", Language::English, runner);
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(store.writes, 1);  // all 512 keys in one replace of the file
    EXPECT_EQ(runner.controls.entries, listed);
    EXPECT_EQ(runner.controls.name, "FOUR");
    // Saving closes the gap: FOUR was read from slot 3, stood in row 2 and is written to slot 2.
    EXPECT_NE(dir.Read(kSettingsFileName).find("IPAddress(2)=10.0.0.4\r\nIPName(2)=FOUR\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vosta
