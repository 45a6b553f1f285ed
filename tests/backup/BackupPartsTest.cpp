// The parts of vosta-backup that decide without a controller: the content
// id, the JSON report, the folder names and the replacing of a backup, code
// page 932 shown as UTF-8, the command line and the way the terminal's
// interception takes the typed command.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <git2/sys/credential.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BackupFolders.h"
#include "BackupRun.h"
#include "History.h"
#include "HistoryCommands.h"
#include "Options.h"
#include "Report.h"
#include "Restore.h"
#include "TerminalExchange.h"
#include "support/ProgramRun.h"
#include "support/TempDirectory.h"

namespace vosta::backup {
namespace {

using test::TempDirectory;

TEST(BackupReportTest, TextsThatAreNoUtf8AreReplacedNeverPassedOn) {
    struct Case {
        std::string input;
        bool utf8;  // kept as it is
    };
    const Case cases[] = {
        {"plain", true},
        {"say \"hi\" \\ there", true},
        {"a\nb\rc\td", true},
        {std::string("\x01\x1f\x7f", 3), true},
        {std::string("nul\0x", 5), true},
        {"\xe3\x83\xad\xe3\x83\x9c 1", true},  // UTF-8 kept
        {"\xf0\x9f\x98\x80", true},            // four bytes
        {"\x83\x8d\x83{", false},              // code page 932 is no UTF-8
        {"\xc0\xaf", false},                   // an overlong "/"
        {"\xed\xa0\x80", false},               // a surrogate
        {"\xe3\x83", false},                   // cut short
    };
    for (const Case& c : cases) {
        ControllerResult result;
        result.controller = {"127.0.0.1", 23, c.input, "cell", "cell", ""};
        result.reason = "the controller said " + c.input;
        const std::string text = JsonReport({result}, RunInfo{});
        nlohmann::json document;
        ASSERT_NO_THROW(document = nlohmann::json::parse(text)) << text;
        const std::string name = document["controllers"][0]["name"];
        if (c.utf8) {
            EXPECT_EQ(name, c.input);
        } else {
            EXPECT_NE(name.find("\xEF\xBF\xBD"), std::string::npos) << name;
            EXPECT_EQ(name.find(c.input), std::string::npos) << name;
        }
        EXPECT_EQ(document["controllers"][0]["reason"], "the controller said " + name);
        EXPECT_EQ(text.back(), '\n');
    }
}

// The run as a whole: its times, version and commit, and a run that
// could not finish marked failed with its reason even when every
// controller it got to was ok.
TEST(BackupReportTest, RunFieldsSayWhetherTheRunFinished) {
    ControllerResult ok;
    ok.controller = {"127.0.0.1", 23, "", "127.0.0.1", "127.0.0.1", ""};
    ok.ok = true;
    ok.seconds = 1.23456;
    ok.content = std::string(40, 'a');
    ok.changed = true;
    RunInfo run;
    run.started = 1767580200;  // 2026-01-05 02:30:00 UTC
    run.ended = run.started + 61;
    run.commit = std::string(40, 'c');
    const nlohmann::json done = nlohmann::json::parse(JsonReport({ok}, run));
    EXPECT_EQ(done["started"], "2026-01-05T02:30:00Z");
    EXPECT_EQ(done["ended"], "2026-01-05T02:31:01Z");
    EXPECT_EQ(done["status"], "ok");
    EXPECT_TRUE(done["reason"].is_null());
    EXPECT_EQ(done["version"], kToolVersion);
    EXPECT_FALSE(std::string(kToolVersion).empty());
    EXPECT_EQ(done["commit"], run.commit);
    EXPECT_TRUE(done["controllers"][0]["name"].is_null());
    EXPECT_EQ(done["controllers"][0]["seconds"], 1.235);
    EXPECT_EQ(done["controllers"][0]["commit"], run.commit);
    EXPECT_EQ(done["controllers"][0]["changed"], true);

    run.failure = "cannot commit the run: disk full";
    run.commit.clear();
    const nlohmann::json unfinished = nlohmann::json::parse(JsonReport({ok}, run));
    EXPECT_EQ(unfinished["status"], "failed");
    EXPECT_EQ(unfinished["reason"], run.failure);
    EXPECT_TRUE(unfinished["commit"].is_null());

    ControllerResult failed = ok;
    failed.ok = false;
    failed.reason = "no prompt";
    const nlohmann::json oneFailed = nlohmann::json::parse(JsonReport({ok, failed}, RunInfo{}));
    EXPECT_EQ(oneFailed["status"], "failed");
    EXPECT_EQ(oneFailed["reason"], "1 of 2 controllers failed");
    EXPECT_EQ(oneFailed["succeeded"], 1);
    EXPECT_EQ(oneFailed["failed"], 1);
}

TEST(CodePageTest, Cp932IsShownAsUtf8) {
    struct Case {
        std::string cp932, utf8;
    };
    const Case cases[] = {
        {"JMOVE p1\r\n", "JMOVE p1\r\n"},
        {"\x83\x65\x83\x58\x83\x67", "テスト"},
        {"\xb1\xb2", "ｱｲ"},          // half-width katakana, one byte each
        {"\x81\x60", "～"},          // the wave dash as code page 932 has it
        {"a\x83", "a\xEF\xBF\xBD"},  // a character cut off at the end
        {"\xa0"
         "b",
         "\xEF\xBF\xBD"
         "b"},  // a byte that starts no character
    };
    for (const Case& c : cases) EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.cp932;
}

// As typed at the controller's prompt: ASCII only.
TEST(BackupFoldersTest, TypedFolderNames) {
    struct Case {
        std::string name;
        std::string folder;
    };
    const Case cases[] = {
        {"ROBOT1", "ROBOT1"},
        {"weld-cell_3.a", "weld-cell_3.a"},
        {"192.168.0.2", "192.168.0.2"},
        {"../../etc", "_._.._etc"},
        {".hidden", "_hidden"},
        {"..", "_."},
        {"a/b\\c d:e", "a_b_c_d_e"},
        {"\x83\x8d\x83{1", "____1"},  // code page 932 bytes
        {"\xe3\x83\xad", "___"},      // UTF-8 bytes
        {std::string("x\0y", 3), "x_y"},
        {std::string(40, 'n'), std::string(kMaxFolderName, 'n')},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedFolderName(c.name), c.folder) << c.name;
}

// On the disk: the name as listed, but for what a file name cannot hold.
TEST(BackupFoldersTest, SafeFolderNames) {
    struct Case {
        std::string name;
        std::string folder;
    };
    const Case cases[] = {
        {"ROBOT1", "ROBOT1"},
        {"\xe6\xba\xb6\xe6\x8e\xa5\xe3\x82\xbb\xe3\x83\xab"
         "1",
         "\xe6\xba\xb6\xe6\x8e\xa5\xe3\x82\xbb\xe3\x83\xab"
         "1"},
        {"WELD 1:a\\b", "WELD 1:a\\b"},
        {"../../etc", "_._.._etc"},
        {".hidden", "_hidden"},
        {"..", "_."},
        {"a/b", "a_b"},
        {"tab\there\x7f", "tab_here_"},
        {"\x83\x8d\x83{1", "___{1"},  // code page 932 bytes are no UTF-8
        {"\xc0\xaf", "__"},           // an overlong "/"
        {"\xe3\x83", "__"},           // a character cut short
        {std::string("x\0y", 3), "x_y"},
        {std::string(40, 'n'), std::string(40, 'n')},
        {std::string(300, 'n'), std::string(kMaxDiskFolderName, 'n')},
        // Cut at a character's end, never inside one.
        {std::string(kMaxDiskFolderName - 1, 'n') + "\xe3\x83\xad", std::string(kMaxDiskFolderName - 1, 'n')},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFolderName(c.name), c.folder) << c.name;
}

TEST(BackupFoldersTest, FolderNamesTakenApart) {
    struct Case {
        const char* name;
        bool ours;
        const char* stamp;
        int sequence;
        BackupFolder::Kind kind;
    };
    using Kind = BackupFolder::Kind;
    const Case cases[] = {
        {"2026-01-05_020000", true, "2026-01-05_020000", 1, Kind::Complete},
        {"2026-01-05_020000_2", true, "2026-01-05_020000", 2, Kind::Complete},
        {"2026-01-05_020000_99.failed", true, "2026-01-05_020000", 99, Kind::Failed},
        {"2026-01-05_020000.partial", true, "2026-01-05_020000", 1, Kind::Partial},
        {"2026-01-05_020000_1", false, "", 0, Kind::Complete},  // _1 is never written
        {"2026-01-05_020000_02", false, "", 0, Kind::Complete},
        {"2026-01-05_020000_100", false, "", 0, Kind::Complete},
        {"2026-01-05_02000", false, "", 0, Kind::Complete},
        {"2026-01-05-020000", false, "", 0, Kind::Complete},
        {"2026-01-05_020000.old", false, "", 0, Kind::Complete},
        {".partial", false, "", 0, Kind::Complete},
        {"notes", false, "", 0, Kind::Complete},
    };
    for (const Case& c : cases) {
        const auto folder = ParseBackupFolder(c.name);
        ASSERT_EQ(folder.has_value(), c.ours) << c.name;
        if (!folder) continue;
        EXPECT_EQ(folder->stamp, c.stamp) << c.name;
        EXPECT_EQ(folder->sequence, c.sequence) << c.name;
        EXPECT_EQ(folder->kind, c.kind) << c.name;
    }
}

TEST(BackupFoldersTest, FreeStampSkipsEveryKindOfFolder) {
    TempDirectory home;
    const std::string stamp = "2026-01-05_020000";
    EXPECT_EQ(FreeStamp(home.Path(), stamp), stamp);
    std::filesystem::create_directory(home.Path() / stamp);
    std::filesystem::create_directory(home.Path() / (stamp + "_2.failed"));
    std::filesystem::create_directory(home.Path() / (stamp + "_3.partial"));
    EXPECT_EQ(FreeStamp(home.Path(), stamp), stamp + "_4");
    EXPECT_EQ(FreeStamp(home.Path(), "2026-01-05_020001"), "2026-01-05_020001");
}

// A folder's content id is its git tree id: the same names with the same
// bytes give the same id, any change another.
TEST(HistoryTest, ContentIdTellsContentApart) {
    auto idOf = [](void (*fill)(TempDirectory&)) {
        TempDirectory repository;
        std::filesystem::create_directories(repository.Path() / "c");
        TempDirectory folder;
        folder.Write("backup.as", "PROGRAM a\r\nEND\r\n");
        folder.Write("other.pg", "x");
        if (fill) fill(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::filesystem::copy(entry.path(), repository.Path() / "c" / entry.path().filename());
        }
        std::string problem;
        std::optional<History> history = History::OpenOrCreate(repository.Path(), problem);
        EXPECT_FALSE(history) << "a folder that holds files is refused";
        std::filesystem::remove_all(repository.Path() / "c");
        history = History::OpenOrCreate(repository.Path(), problem);
        EXPECT_TRUE(history) << problem;
        if (!history) return std::string();
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::filesystem::create_directories(repository.Path() / "c");
            std::filesystem::copy(entry.path(), repository.Path() / "c" / entry.path().filename());
        }
        const auto ids = history->Stage({"c"}, problem);
        EXPECT_TRUE(ids) << problem;
        return ids ? ids->front() : std::string();
    };
    const std::string first = idOf(nullptr);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(idOf(nullptr), first);

    struct Change {
        const char* what;
        void (*apply)(TempDirectory&);
    };
    const Change changes[] = {
        {"one byte", [](TempDirectory& t) { t.Write("backup.as", "PROGRAM b\r\nEND\r\n"); }},
        {"a renamed file",
         [](TempDirectory& t) { std::filesystem::rename(t.Path() / "other.pg", t.Path() / "other.pj"); }},
        {"an empty file more", [](TempDirectory& t) { t.Write("empty.as", ""); }},
        // The same bytes split otherwise between the names.
        {"bytes moved between files",
         [](TempDirectory& t) {
             t.Write("backup.as", "PROGRAM a\r\nEND\r");
             t.Write("other.pg", "\nx");
         }},
    };
    for (const Change& change : changes) EXPECT_NE(idOf(change.apply), first) << change.what;
}

// The files that the jobs write into the objects, staged by their ids,
// give what staging the same folders from the disk gives: the same tree
// ids, the same entries (paths, modes, blobs), and an index whose status of
// each file is the disk's, so that git finds nothing to look at again. Two
// jobs write at once, each with its own handle, the same content in both
// folders; links stay out either way.
TEST(HistoryTest, FilesStoredByTheJobsStageAsFromTheDisk) {
    namespace fs = std::filesystem;
    auto fill = [](const fs::path& top) {
        for (const std::string folder : {"cell1", "cell2"}) {
            fs::create_directories(top / folder / "sub");
            std::ofstream(top / folder / "backup.as", std::ios::binary) << "PROGRAM a\r\n  GO HOME\r\nEND\r\n";
            std::ofstream(top / folder / ".controller", std::ios::binary) << "127.0.0.1:23 " << folder;
            std::ofstream(top / folder / "sub" / "deep.pg", std::ios::binary) << "deep " << folder;
            std::ofstream(top / folder / "run.sh", std::ios::binary) << "exit 0\n";
            fs::permissions(top / folder / "run.sh", fs::perms::owner_exec, fs::perm_options::add);
            fs::create_symlink("backup.as", top / folder / "link.as");
        }
    };
    auto git = [](const fs::path& top, const std::string& arguments) {
        int status = -1;
        return test::RunProgram("git -C '" + top.string() + "' " + arguments + " 2>&1", status);
    };
    const std::vector<std::string> folders = {"cell1", "cell2"};
    std::string problem;
    TempDirectory fromDisk, fromJobs;
    std::optional<History> diskHistory = History::OpenOrCreate(fromDisk.Path(), problem);
    ASSERT_TRUE(diskHistory) << problem;
    fill(fromDisk.Path());
    const auto diskContents = diskHistory->Stage(folders, problem);
    ASSERT_TRUE(diskContents) << problem;

    std::optional<History> history = History::OpenOrCreate(fromJobs.Path(), problem);
    ASSERT_TRUE(history) << problem;
    fill(fromJobs.Path());
    std::vector<FolderToStage> stored = {{"cell1", std::nullopt}, {"cell2", std::nullopt}};
    std::string problems[2];
    std::vector<std::thread> jobs;
    for (size_t i = 0; i < 2; ++i) {
        jobs.emplace_back([&, i] {
            std::optional<History> own = History::Open(fromJobs.Path(), problems[i]);
            if (own) stored[i].files = own->StoreFolder(stored[i].folder, problems[i]);
        });
    }
    for (std::thread& job : jobs) job.join();
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(stored[i].files) << problems[i];
        std::set<std::string> paths;
        for (const StoredFile& file : *stored[i].files) paths.insert(file.path);
        const std::string& folder = folders[i];
        EXPECT_EQ(paths, (std::set<std::string>{folder + "/.controller", folder + "/backup.as", folder + "/run.sh",
                                                folder + "/sub/deep.pg"}));
    }
    const auto contents = history->Stage(stored, problem);
    ASSERT_TRUE(contents) << problem;
    EXPECT_EQ(*contents, *diskContents);
    EXPECT_EQ(git(fromJobs.Path(), "ls-files --stage"), git(fromDisk.Path(), "ls-files --stage"));
    EXPECT_NE(git(fromJobs.Path(), "ls-files --stage").find("100755 "), std::string::npos);
    EXPECT_EQ(git(fromJobs.Path(), "diff-files --name-only"), "") << "the index's status of a file is not the disk's";
    EXPECT_EQ(git(fromJobs.Path(), "status --porcelain"), git(fromDisk.Path(), "status --porcelain"));
    EXPECT_NE(git(fromJobs.Path(), "status --porcelain").find("?? cell1/link.as\n"), std::string::npos);
}

// The credentials of a push to an SSH address: the key file given, with
// its public key beside it when there is one, else the SSH agent's; for the
// user the address names; offered once, so that a server that refuses them
// ends the push instead of being asked again without end.
TEST(HistoryTest, PushCredentialsOfferTheKeyOnce) {
    git_libgit2_init();
    TempDirectory keys;
    keys.Write("with_pub", "private");
    keys.Write("with_pub.pub", "public");
    keys.Write("alone", "private");
    struct Case {
        const char* what;
        std::string key;        // given; empty: the agent
        std::string publicKey;  // handed on; empty: none
    };
    const Case cases[] = {
        {"a key with its public key", keys.PathOf("with_pub"), keys.PathOf("with_pub.pub")},
        {"a key alone", keys.PathOf("alone"), ""},
        {"the agent", "", ""},
    };
    const unsigned int sshOrPassword = GIT_CREDENTIAL_SSH_KEY | GIT_CREDENTIAL_USERPASS_PLAINTEXT;
    for (const Case& c : cases) {
        PushCredentials credentials(c.key);
        git_credential* given = nullptr;
        ASSERT_EQ(
            PushCredentials::Acquire(&given, "ssh://robot@plant/backups.git", "robot", sshOrPassword, &credentials), 0)
            << c.what << ": " << GitError();
        ASSERT_NE(given, nullptr) << c.what;
        EXPECT_EQ(given->credtype, GIT_CREDENTIAL_SSH_KEY) << c.what;
        const auto* key = reinterpret_cast<const git_credential_ssh_key*>(given);
        EXPECT_STREQ(key->username, "robot") << c.what;
        EXPECT_STREQ(key->privatekey, c.key.empty() ? nullptr : c.key.c_str()) << c.what;
        EXPECT_STREQ(key->publickey, c.publicKey.empty() ? nullptr : c.publicKey.c_str()) << c.what;
        EXPECT_EQ(key->passphrase, nullptr) << c.what;
        git_credential_free(given);

        git_credential* again = nullptr;
        EXPECT_EQ(
            PushCredentials::Acquire(&again, "ssh://robot@plant/backups.git", "robot", sshOrPassword, &credentials),
            GIT_EAUTH)
            << c.what << ": asked again, the server refused them";
        EXPECT_EQ(again, nullptr) << c.what;
        EXPECT_NE(GitError().find("the server refused the "), std::string::npos) << GitError();
    }
    // Nothing to offer without a user, or when no key is asked for.
    PushCredentials credentials(keys.PathOf("alone"));
    git_credential* given = nullptr;
    EXPECT_EQ(PushCredentials::Acquire(&given, "ssh://plant/backups.git", nullptr, sshOrPassword, &credentials),
              GIT_PASSTHROUGH);
    EXPECT_EQ(PushCredentials::Acquire(&given, "ssh://robot@plant/backups.git", "robot",
                                       GIT_CREDENTIAL_USERPASS_PLAINTEXT, &credentials),
              GIT_PASSTHROUGH);
    EXPECT_EQ(given, nullptr);
    git_libgit2_shutdown();
}

// A complete save takes the place of the previous backup whole; the folder
// measured counts its files and bytes.
TEST(BackupFoldersTest, ReplaceFolderPutsTheNewBackupInPlace) {
    TempDirectory top;
    for (const char* folder : {"new", "cell", "first"}) std::filesystem::create_directories(top.Path() / folder);
    top.Write("new/backup.as", "PROGRAM b\r\n");
    top.Write("new/other.pg", "xy");
    top.Write("cell/backup.as", "PROGRAM a\r\n");
    top.Write("cell/gone.pg", "old");
    const auto size = MeasureFolder(top.Path() / "new");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->files, 2);
    EXPECT_EQ(size->bytes, 13);
    EXPECT_EQ(ReplaceFolder(top.Path() / "new", top.Path() / "cell"), "");
    EXPECT_FALSE(std::filesystem::exists(top.Path() / "new"));
    EXPECT_FALSE(std::filesystem::exists(top.Path() / "new.old"));
    EXPECT_FALSE(std::filesystem::exists(top.Path() / "cell" / "gone.pg")) << "a file of the old backup stayed";
    std::ifstream in(top.Path() / "cell" / "backup.as");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "PROGRAM b\r");
    // A first backup: nothing to move aside.
    top.Write("first/a.as", "1");
    EXPECT_EQ(ReplaceFolder(top.Path() / "first", top.Path() / "other"), "");
    EXPECT_TRUE(std::filesystem::exists(top.Path() / "other" / "a.as"));
    EXPECT_FALSE(MeasureFolder(top.Path() / "missing"));
}

TEST(RestoreTest, EachSaveHasItsLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"save backup.as", "load backup.as"},
        {"vsave all.as", "vload all.as"},
        {"vsavepro p.pg", "vloadpro p.pg"},
        {"vsavecal c.cal", "vloadcal c.cal"},
        {"zbsave z.as", "zbload z.as"},
        {" save=x.as", " load=x.as"},
        {"saves backup.as", ""},
        {"load backup.as", ""},
        {"", ""},
    };
    for (const auto& [save, load] : cases) EXPECT_EQ(LoadCommandOf(save), load) << save;
}

TEST(OptionsTest, HostsAreTakenApart) {
    struct Case {
        const char* text;
        bool ok;
        const char* address;
        int port;
        const char* name;
    };
    const Case cases[] = {
        {"192.168.0.2", true, "192.168.0.2", 23, ""},
        {"192.168.0.2:2323", true, "192.168.0.2", 2323, ""},
        {"robot.plant:23=WELD 1", true, "robot.plant", 23, "WELD 1"},
        {"10.0.0.1=a=b", true, "10.0.0.1", 23, "a=b"},
        {"10.0.0.1:0", false, "", 0, ""},
        {"10.0.0.1:65536", false, "", 0, ""},
        {"10.0.0.1:", false, "", 0, ""},
        {":23", false, "", 0, ""},
        {"10.0.0.1=", false, "", 0, ""},
        {"two words", false, "", 0, ""},
        {"300.1.1.1", false, "", 0, ""},
        {"[::1]:23", false, "", 0, ""},
        {"1.2.3.4.5=cell", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto controller = ParseHost(c.text, problem);
        ASSERT_EQ(controller.has_value(), c.ok) << c.text;
        if (!controller) {
            EXPECT_NE(problem.find(c.text), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(controller->address, c.address);
        EXPECT_EQ(controller->port, c.port);
        EXPECT_EQ(controller->name, c.name);
    }
}

TEST(OptionsTest, FoldersOfControllersNeverMeet) {
    const TempDirectory out;
    std::vector<Controller> controllers = {
        {"10.0.0.1", 23, "ROBOT", {}, {}, {}}, {"10.0.0.2", 23, "ROBOT", {}, {}, {}},
        {"10.0.0.3", 23, "", {}, {}, {}},      {"10.0.0.4", 23, "CELL", {}, {}, {}},
        {"10.0.0.4", 24, "CELL", {}, {}, {}},  {"10.0.0.1", 23, "again", {}, {}, {}},
    };
    std::vector<std::string> duplicates;
    std::string problem;
    ASSERT_TRUE(AssignFolders(controllers, out.Path().string(), duplicates, problem)) << problem;
    std::vector<std::string> folders;
    for (const Controller& controller : controllers) folders.push_back(controller.folder);
    // The first of a name keeps it: a second one never takes it away.
    EXPECT_EQ(folders, (std::vector<std::string>{"ROBOT", "ROBOT-10.0.0.2", "10.0.0.3", "CELL", "CELL-10.0.0.4"}));
    EXPECT_EQ(duplicates, std::vector<std::string>{"10.0.0.1:23"});

    // Names that are already what another's name, address and port make.
    std::vector<Controller> clash = {{"10.0.0.7", 23, "A-10.0.0.1", {}, {}, {}},
                                     {"10.0.0.8", 23, "A-10.0.0.1-24", {}, {}, {}},
                                     {"10.0.0.9", 23, "A", {}, {}, {}},
                                     {"10.0.0.1", 24, "A", {}, {}, {}}};
    duplicates.clear();
    EXPECT_FALSE(AssignFolders(clash, out.Path().string(), duplicates, problem));
    EXPECT_NE(problem.find("A-10.0.0.1-24"), std::string::npos) << problem;
}

// A folder stays the controller's it was made for, whatever the order of
// the list; a folder of an older run that names no one goes to the first.
TEST(OptionsTest, FolderStaysItsOwners) {
    struct Case {
        const char* owner;  // of the folder ROBOT; nullptr: no such folder
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {nullptr, {"ROBOT", "ROBOT-10.0.0.2"}},       {"10.0.0.1:23", {"ROBOT", "ROBOT-10.0.0.2"}},
        {"10.0.0.2:23", {"ROBOT-10.0.0.1", "ROBOT"}}, {"10.0.0.9:23", {"ROBOT-10.0.0.1", "ROBOT-10.0.0.2"}},
        {"10.0.0.2:24", {"ROBOT-10.0.0.1", "ROBOT"}},  // the same address, its port changed
        {"10.0.0.1:24", {"ROBOT", "ROBOT-10.0.0.2"}}, {"", {"ROBOT", "ROBOT-10.0.0.2"}},
    };
    for (const Case& c : cases) {
        const TempDirectory out;
        if (c.owner != nullptr) {
            std::filesystem::create_directory(out.Path() / "ROBOT");
            if (*c.owner != '\0') {
                ASSERT_TRUE(WriteFolderOwner(out.Path() / "ROBOT", c.owner));
            }
        }
        std::vector<Controller> controllers = {{"10.0.0.1", 23, "ROBOT", {}, {}, {}},
                                               {"10.0.0.2", 23, "ROBOT", {}, {}, {}}};
        std::vector<std::string> duplicates;
        std::string problem;
        ASSERT_TRUE(AssignFolders(controllers, out.Path().string(), duplicates, problem)) << problem;
        EXPECT_EQ(controllers[0].folder, c.folders[0]) << (c.owner ? c.owner : "no folder");
        EXPECT_EQ(controllers[1].folder, c.folders[1]) << (c.owner ? c.owner : "no folder");
        EXPECT_EQ(controllers[0].typedFolder, TypedFolderName(c.folders[0]));
        // The owner file is written once and never changes hands.
        if (c.owner != nullptr && *c.owner != '\0') {
            EXPECT_TRUE(WriteFolderOwner(out.Path() / "ROBOT", "10.0.0.5:23"));
            EXPECT_EQ(ReadFolderOwner(out.Path() / "ROBOT"), std::string(c.owner));
        }
    }
}

// What the host list or --host may name: IPv4 addresses and host names.
TEST(OptionsTest, AddressesAreIpv4OrHostNames) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"192.168.0.2", true},
        {"0.0.0.0", true},
        {"robot-1.plant", true},
        {"localhost", true},
        {"a", true},
        {"300.1.1.1", false},
        {"1.2.3.4.5", false},
        {"1.2.3", false},
        {"[::1]", false},
        {"::1", false},
        {"-robot", false},
        {"robot-", false},
        {"a..b", false},
        {".a", false},
        {"a_b", false},
        {"127.0.0.1extra", true},
        {"1.2.3.0400", false},
        {"", false},
        {"r\xc3\xb6"
         "bot",
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressProblem(c.address).empty(), c.ok) << c.address;
    EXPECT_EQ(AddressProblem("300.1.1.1"), "\"300.1.1.1\" is not an IPv4 address or a host name");
}

TEST(OptionsTest, FolderGoesBeforeTheFileName) {
    struct Case {
        const char* command;
        const char* typed;  // empty: refused
    };
    const Case cases[] = {
        {"save backup.as", "save F/backup.as"},
        {"SAVE  backup.as", "SAVE  F/backup.as"},
        {"save/a backup.as", "save/a F/backup.as"},
        {"save /c backup.as", "save /c F/backup.as"},
        {"save all.as=prog1", "save F/all.as=prog1"},
        {"save =prog1", ""},
        {"save", ""},
        {"save /c", ""},
        {"save sub/backup.as", ""},
        {"save ..", ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CommandWithFolder(c.command, "F/", problem), c.typed) << c.command;
        EXPECT_EQ(problem.empty(), *c.typed != '\0') << c.command;
    }
}

// The interception as the terminal runs it on Enter, on the row from column 1.
TEST(TerminalExchangeTest, InterceptionTakesTheTypedSave) {
    struct Case {
        const char* row;
        bool intercepted;
        bool save;
        const char* directory;
    };
    const Case cases[] = {
        {"save cell1/2026-01-05_020000.partial/backup.as", true, true, "cell1/2026-01-05_020000.partial/"},
        {" save F/backup.as", true, true, "F/"},
        {"vsave F/b.as", true, true, "F/"},
        {"zbsave F/b.as 1", true, true, "F/"},
        {"load F/b.as", true, false, "F/"},
        {"dir", false, false, ""},
        {"save F/averyveryverylongname.as", false, true, ""},  // a name wider than 15
        {"fdirectory", false, false, ""},                      // refused, never rewritten
    };
    for (const Case& c : cases) {
        const InterceptionCheck check = CheckTypedLine(c.row);
        EXPECT_EQ(check.intercepted, c.intercepted) << c.row;
        EXPECT_EQ(check.save, c.save) << c.row;
        EXPECT_EQ(check.directory, c.directory) << c.row;
    }
}

// The live table on a terminal shorter than the controllers under way: a
// table taller than the screen cannot be moved back to, so each redraw
// would stack another copy of it. It keeps to the screen, says how many it
// leaves out, and is redrawn in place.
TEST(BackupReportTest, LiveTableKeepsToTheScreen) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    constexpr int kRows = 10;
    const winsize size{kRows, 100, 0, 0};
    ASSERT_EQ(::ioctl(slave, TIOCSWINSZ, &size), 0);
    std::FILE* screen = ::fdopen(slave, "w");
    ASSERT_NE(screen, nullptr);

    std::vector<Controller> controllers;
    for (int i = 0; i < 30; ++i) controllers.push_back({"10.0.0.1", 23, "", "cell" + std::to_string(i), {}, {}});
    Progress progress(controllers, Progress::Mode::Live, screen);
    for (size_t i = 0; i < controllers.size(); ++i) progress.Stage(i, ExchangeStage::Saving);
    std::vector<std::string> draws;
    for (int draw = 0; draw < 2; ++draw) {
        progress.Redraw(false);
        std::string text;
        char buffer[4096];
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        draws.push_back(text);
    }
    std::fclose(screen);
    ::close(master);

    const std::string& first = draws[0];
    const auto lines = std::count(first.begin(), first.end(), '\n');
    EXPECT_LE(lines, kRows - 1) << first;
    // The next draw goes back over exactly the lines of this one, and writes
    // over them: a clear of the screen from its top would put each copy of
    // the table into a terminal's scrollback (tmux does).
    EXPECT_EQ(draws[1].rfind("\x1b[" + std::to_string(lines) + "F", 0), 0u) << draws[1];
    EXPECT_EQ(draws[1].find("\x1b[J"), std::string::npos) << draws[1];
    const auto shown = [&] {
        int count = 0;
        for (size_t at = 0; (at = first.find("\ncell", at)) != std::string::npos; ++at) ++count;
        return count;
    }();
    const size_t more = first.find(" more under way");
    ASSERT_NE(more, std::string::npos) << first;
    const size_t number = first.rfind(' ', more - 1) + 1;
    EXPECT_EQ(shown + std::atoi(first.c_str() + number), 30) << first;
}

// The nightly run reads the host list the installed terminal keeps: the
// menu entry starts the window in a folder of its own, and its settings
// file is there, not in the home folder.
TEST(BackupNightlyUnitsTest, ServiceReadsTheHostListOfTheMenuEntrysFolder) {
    const std::filesystem::path data = VOSTA_DATA_DIR;
    const auto lineOf = [](const std::filesystem::path& path, const std::string& start) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(start, 0) == 0) return line;
        }
        return std::string();
    };
    const std::string exec = lineOf(data / "desktop" / "com.tarnholm.vostatcp.desktop", "Exec=");
    const size_t cd = exec.find("cd ~/");
    ASSERT_NE(cd, std::string::npos) << exec;
    const std::string folder = exec.substr(cd + 5, exec.find_first_of(" &;\"", cd + 5) - (cd + 5));
    const std::string start = lineOf(data / "systemd" / "vostatcp-backup.service", "ExecStart=");
    EXPECT_NE(start.find(" --ini %h/" + folder + "/vostatcp.INI "), std::string::npos) << start;
}

TEST(TerminalExchangeTest, TransferCodesHaveTheirTexts) {
    EXPECT_EQ(TransferCodeText(-1046), "VostaTCP)Illegal file name.");
    EXPECT_EQ(TransferCodeText(-1072), "VostaTCP)Disk full.");
    EXPECT_EQ(TransferCodeText(-1088), "VostaTCP)Data write error.");
}

// The room a controller needs: 1.1 times its newest complete backup; a
// failed or partial one counts for nothing; without a backup, the first
// backup's room.
TEST(BackupRunTest, NeededRoomFollowsTheLastGoodVersion) {
    // The last good version is the controller's folder in the work tree.
    const TempDirectory out;
    const std::filesystem::path home = out.Path() / "cell";
    EXPECT_EQ(NeededRoom(home, 16LL << 20), 16LL << 20);  // no folder yet
    std::filesystem::create_directory(home);
    EXPECT_EQ(NeededRoom(home, 16LL << 20), 16LL << 20);  // an empty one
    auto version = [&](size_t bytes) {
        std::ofstream(home / "backup.as", std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
        std::ofstream(home / "other.as", std::ios::binary | std::ios::trunc) << std::string(bytes, 'y');
    };
    version(5000);
    EXPECT_EQ(NeededRoom(home, 16LL << 20), 11000);
    version(1000);
    EXPECT_EQ(NeededRoom(home, 16LL << 20), 2200);
}

}  // namespace
}  // namespace vosta::backup
