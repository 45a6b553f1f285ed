// The host list through the real settings file in a folder of its own.
#include <gtest/gtest.h>

#include <string>

#include "headless/SettingsFileName.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"
#include "posix/WorkingDirectory.h"
#include "support/DiskServices.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

TEST(HostSettingsFileTest, SavedSlotsReadBackFromTheIniFileOfTheWorkingDirectory) {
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
    EXPECT_NE(text.find("IPAddress(0)=10.0.0.1"), std::string::npos);
    EXPECT_NE(text.find("IPName(255)="), std::string::npos);

    ChangeWorkingDirectory(saved);
}

}  // namespace
}  // namespace vosta
