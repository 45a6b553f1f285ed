// The host list through the real settings file in a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DiskServices.h"
#include "posix/WorkingDirectory.h"
#include "hosts/HostList.h"
#include "hosts/HostSettings.h"

namespace vosta {
namespace {

TEST(HostSettingsFileTest, SavedSlotsReadBackFromTheIniFileOfTheWorkingDirectory) {
    const std::string saved = CurrentWorkingDirectory().value_or("/");
    char pattern[] = "/tmp/vosta-hosts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    ASSERT_TRUE(ChangeWorkingDirectory(pattern));

    SettingsFile file(test::DiskSettings(), test::DiskDirectories(), "vostatcp.INI");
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

    std::ifstream in(std::string(pattern) + "/vostatcp.INI", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("IPAddress(0)=10.0.0.1"), std::string::npos);
    EXPECT_NE(text.str().find("IPName(255)="), std::string::npos);

    ChangeWorkingDirectory(saved);
    std::system((std::string("rm -rf ") + pattern).c_str());
}

}  // namespace
}  // namespace vosta
