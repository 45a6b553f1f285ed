// Where the settings file is: named after the executable, in the working
// directory of each access.

#include "posix/WorkingDirectory.h"
#include "settings/SettingsFile.h"
#include "support/DiskServices.h"
#include "transfer/TransferFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

using test::TempDirectory;

// Checks how the settings file gets its name and its folder. The name comes from the executable;
// the folder is either fixed through InDirectory or taken from the working directory anew at each
// access. Tests of the second kind change the directory of the whole process, so they share a
// fixture that restores it. They write through one SettingsFile and then look on disk to see which
// folder was used.
TEST(SettingsProfileName, IsTheExecutablesNameWithoutExtensionAndIni) {
    // Only the last extension goes, so vosta.tcp.bin gives vosta.tcp.INI. Both slash and backslash
    // end a folder part, and the case of the name is kept.
    const struct {
        const char* executable;
        const char* profile;
    } cases[] = {
        {"/usr/bin/vostatcp", kSettingsFileName},   {"vostatcp", kSettingsFileName}, {"VOSTATCP.EXE", "VOSTATCP.INI"},
        {"./build/vosta.tcp.bin", "vosta.tcp.INI"}, {"C:\\TOOLS\\VT.EXE", "VT.INI"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProfileNameForExecutable(c.executable), c.profile) << c.executable;
}

TEST(SettingsProfileName, RunningExecutableIsFoundWithoutArgv) {
    // With no argv to go by, the path must come from the running process. The expected name ties
    // this test to a program called test_settings.
    EXPECT_EQ(ProfileNameForExecutable(CurrentExecutablePath(nullptr)), "test_settings.INI");
}

// Changes the working directory for one test and puts it back.
class WorkingDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    // Google Test calls TearDown after a failed ASSERT too, so the next test starts from the
    // original directory.
    void TearDown() override { std::filesystem::current_path(saved_); }
    // A failed ASSERT here returns from Enter alone; the calling test goes on.
    static void Enter(const std::string& dir) { ASSERT_EQ(::chdir(dir.c_str()), 0) << dir; }

private:
    std::filesystem::path saved_;
};

TEST_F(WorkingDirectoryTest, EachAccessUsesTheWorkingDirectoryOfThatMoment) {
    TempDirectory first, second;
    SettingsFile settings(test::DiskSettings(), test::DiskDirectories(), kSettingsFileName);
    Enter(first.Path());
    // Compared with current_path(), not first.Path(), because the system may spell the folder
    // differently when a symbolic link leads to it.
    EXPECT_EQ(settings.SettingsFilePath(), std::filesystem::current_path().string() + "/" + kSettingsFileName);
    settings.WriteString(kSectionSettings, kLanguageKey, "0");
    Enter(second.Path());
    // The second folder has no file yet, so the default 1 comes back. A 0 would mean that the
    // first folder's file was still in use.
    EXPECT_EQ(settings.ReadInt(kSectionSettings, kLanguageKey, 1), 1);
    EXPECT_FALSE(second.Exists(kSettingsFileName));
    settings.WriteString(kSectionSettings, kPortKey, "COM2");
    Enter(first.Path());
    EXPECT_EQ(settings.ReadInt(kSectionSettings, kLanguageKey, 1), 0);
    EXPECT_EQ(first.Read(kSettingsFileName), "[Settings]\r\nLanguage=0\r\n");
    EXPECT_EQ(second.Read(kSettingsFileName), "[Settings]\r\nPort=COM2\r\n");
}

// A folder whose name has no code page 932 form still holds the settings file
// and the transfers that name no folder: their paths pass through unconverted.
TEST_F(WorkingDirectoryTest, AFolderWithoutACodePage932NameHoldsSettingsAndNameOnlyTransfers) {
    TempDirectory dir;
    // The two bytes are the UTF-8 form of an accented e, a letter that code page 932 does not
    // have.
    const std::string cafe = dir.PathOf("Caf\xc3\xa9");
    ASSERT_TRUE(std::filesystem::create_directory(cafe));
    Enter(cafe);
    SettingsFile settings(test::DiskSettings(), test::DiskDirectories(), kSettingsFileName);
    settings.WriteString(kSectionSettings, kPortKey, "COM2");
    EXPECT_EQ(settings.ReadString(kSectionSettings, kPortKey, "COM1", 16), "COM2");

    TransferSession session;
    session.direction = TransferDirection::Writing;
    TransferFile file(session, test::DiskFiles());
    // The empty folder argument sends the file to the working directory. Open, write and close
    // each return 0 on success, and the file is looked for only after the close.
    ASSERT_EQ(file.OpenTransferFile("prog.as", "", TransferOpenMode::Writing), 0);
    ASSERT_EQ(file.WriteTransferBlock(reinterpret_cast<const uint8_t*>("data"), 4), 0);
    ASSERT_EQ(file.CloseTransferFile(), 0);
    EXPECT_TRUE(std::filesystem::exists(cafe + "/" + kSettingsFileName));
    EXPECT_TRUE(std::filesystem::exists(cafe + "/prog.as"));
}

TEST_F(WorkingDirectoryTest, RemovedWorkingDirectoryGivesDefaultsAndWritesNothing) {
    TempDirectory dir;
    std::string gone = dir.PathOf("gone");
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    Enter(gone);
    // The process stays in a directory that no longer exists, so its path cannot be found and the
    // settings path falls back to the bare file name.
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    SettingsFile settings(test::DiskSettings(), test::DiskDirectories(), kSettingsFileName);
    EXPECT_EQ(settings.SettingsFilePath(), kSettingsFileName);
    settings.WriteString(kSectionSettings, kPortKey, "COM3");  // fails unreported
    EXPECT_EQ(settings.ReadString(kSectionSettings, kPortKey, "COM1", 16), "COM1");
    // The parent folder must be empty too: the failed write neither recreated the removed folder
    // nor put the file beside it.
    EXPECT_EQ(dir.Names().size(), 0u);
}

TEST(SettingsFilePath, LongPathsAreUsedWhole) {
    TempDirectory dir;
    std::string deep = dir.Path();
    // Each of the four parts adds 61 bytes, 244 in all, on top of the temporary folder's path. A
    // single part stays at 60 because file systems commonly limit one name to 255 bytes.
    for (int i = 0; i < 4; ++i) deep += "/" + std::string(60, static_cast<char>('a' + i));
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    SettingsFile settings = SettingsFile::InDirectory(test::DiskSettings(), deep, kSettingsFileName);
    // Makes sure the path really passes 255 bytes; with a shorter one the checks below would prove
    // nothing about length.
    ASSERT_GT(settings.SettingsFilePath().size(), 255u);
    settings.WriteString(kSectionSettings, kHostNameKey, "ROBOT1");
    EXPECT_EQ(settings.ReadString(kSectionSettings, kHostNameKey, "IPNAME", 64), "ROBOT1");
    EXPECT_TRUE(std::filesystem::exists(deep + "/" + kSettingsFileName));
}

}  // namespace
}  // namespace vosta
