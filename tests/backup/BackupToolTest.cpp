// vosta-backup as an operator runs it, against simulated controllers over
// loopback: many at once, controllers that fail each in its own way, a
// second run that finds one change, the history and its log and diff, the
// reports of runs that cannot finish, the hooks, the host list of a
// settings file, and bad arguments. Every controller's exchange has its time limit,
// so no test can hang.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackListener.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPeer.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "support/TransferPackets.h"

namespace vosta::test {
namespace {

namespace fs = std::filesystem;

std::string BackupBinary() { return VOSTA_TOOLS_DIR "/backup/vosta-backup"; }

// A program's text of the given size, told apart by its label.
std::string ProgramText(size_t size, const std::string& label) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += "  JMOVE " + label + "_" + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Host(int port, const std::string& name) { return "127.0.0.1:" + std::to_string(port) + "=" + name; }

struct RunResult {
    int status = -1;
    std::string output;     // stdout and stderr together
    nlohmann::json report;  // when --json was asked for and written

    // The report's entry of the controller of this name; null for none.
    const nlohmann::json* Find(const std::string& name) const {
        for (const nlohmann::json& entry : report.at("controllers")) {
            if (!entry.at("name").is_null() && entry.at("name") == name) return &entry;
        }
        return nullptr;
    }
    const nlohmann::json& Entry(const std::string& name) const {
        if (const nlohmann::json* entry = Find(name)) return *entry;
        throw std::runtime_error("no entry " + name + " in the report");
    }
};

// A folder for the run: out/ for the backups and report.json beside it.
class BackupRun {
public:
    fs::path Out() const { return work_.Path() / "out"; }
    fs::path Report() const { return work_.Path() / "report.json"; }
    const fs::path& Work() const { return work_.Path(); }

    RunResult Start(const std::vector<std::string>& arguments, bool withJson = true) const {
        std::string line = Quoted(BackupBinary());
        for (const std::string& argument : arguments) line += " " + Quoted(argument);
        if (withJson) line += " --json " + Quoted(Report().string());
        line += " 2>&1";
        RunResult run;
        fs::remove(Report());
        run.output = RunProgram(line, run.status);
        if (withJson && fs::exists(Report())) run.report = nlohmann::json::parse(ReadWhole(Report()));
        return run;
    }

    // The controller's folder in the work tree: its newest good backup.
    fs::path Folder(const std::string& folder) const { return Out() / folder; }

    // What failed saves of a controller left, oldest first: the folders
    // ending in `suffix` in its part of the scratch folder.
    std::vector<std::string> Failed(const std::string& folder, const char* suffix = ".failed") const {
        std::vector<std::string> names;
        const fs::path scratch = Out() / ".vosta" / folder;
        if (!fs::exists(scratch)) return names;
        for (const auto& entry : fs::directory_iterator(scratch)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > std::strlen(suffix) && name.substr(name.size() - std::strlen(suffix)) == suffix) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The text of a git command in the out folder (the history as git shows it).
    std::string Git(const std::string& arguments) const {
        int status = -1;
        return RunProgram("git -C " + Quoted(Out().string()) + " " + arguments + " 2>&1", status);
    }

private:
    TempDirectory work_;
};

// Twenty controllers, eight at a time: every file as the controller holds
// it, the report right, exit 0.
TEST(BackupToolTest, TwentyControllersEightAtATime) {
    constexpr int kControllers = 20;
    SimProcess sim(SimBinary(), {}, true, kControllers);
    std::vector<std::string> arguments;
    std::map<std::string, std::string> programs;  // name -> its bytes
    for (int i = 0; i < kControllers; ++i) {
        const std::string name = "cell" + std::to_string(i + 1);
        // Sizes from a few bytes to 300 kB, so that some transfers take many blocks.
        const size_t size = i == 7 ? 300000 : 17 + 4099 * static_cast<size_t>(i);
        programs[name] = ProgramText(size, name);
        std::ofstream(sim.StoreOf(i) / "backup.as", std::ios::binary) << programs[name];
        arguments.push_back("--host");
        arguments.push_back(Host(sim.PortOf(i), name));
    }
    BackupRun backup;
    arguments.insert(arguments.end(), {"--out", backup.Out().string(), "--jobs", "8", "--timeout", "60"});
    const RunResult run = backup.Start(arguments);
    ASSERT_EQ(run.status, 0) << run.output << sim.Log();

    EXPECT_EQ(run.report["succeeded"], kControllers);
    EXPECT_EQ(run.report["failed"], 0);
    ASSERT_EQ(run.report["controllers"].size(), static_cast<size_t>(kControllers));
    // The document's shape is what a plant's own tools read: these keys and no others.
    const auto keys = [](const nlohmann::json& object) {
        std::set<std::string> names;
        for (const auto& item : object.items()) names.insert(item.key());
        return names;
    };
    // Every key of the first report keeps its name and meaning; the others are added.
    EXPECT_EQ(keys(run.report), (std::set<std::string>{"controllers", "succeeded", "failed", "status", "reason",
                                                       "started", "ended", "version", "repository", "commit"}));
    const std::set<std::string> entryKeys{
        "name",  "address", "port",    "status", "reason",  "folder",           "files",
        "bytes", "seconds", "changed", "commit", "content", "previous_content", "failed_folder"};
    EXPECT_EQ(run.report["status"], "ok");
    EXPECT_TRUE(run.report["reason"].is_null());
    EXPECT_EQ(run.report["commit"], backup.Git("rev-parse HEAD").substr(0, 40));
    EXPECT_LE(run.report["started"].get<std::string>(), run.report["ended"].get<std::string>());
    EXPECT_EQ(run.report["started"].get<std::string>().size(), std::string("2026-01-05T02:30:00Z").size());
    for (int i = 0; i < kControllers; ++i) {
        const std::string name = "cell" + std::to_string(i + 1);
        const nlohmann::json& entry = run.report["controllers"][static_cast<size_t>(i)];
        EXPECT_EQ(keys(entry), entryKeys);
        EXPECT_EQ(entry["name"], name);
        EXPECT_EQ(entry["address"], "127.0.0.1");
        EXPECT_EQ(entry["port"], sim.PortOf(static_cast<size_t>(i)));
        EXPECT_EQ(entry["status"], "ok");
        EXPECT_TRUE(entry["reason"].is_null());
        EXPECT_EQ(entry["files"], 1);
        EXPECT_EQ(entry["bytes"], static_cast<double>(programs[name].size()));
        EXPECT_TRUE(entry["changed"].is_null()) << "a first backup is neither changed nor unchanged";
        EXPECT_GT(entry["seconds"], 0);

        const fs::path folder = backup.Folder(name);
        EXPECT_EQ(entry["folder"], folder.string());
        EXPECT_EQ(entry["commit"], run.report["commit"]);
        // The content id is the git tree id of the controller's folder.
        EXPECT_EQ(entry["content"], backup.Git("rev-parse HEAD:" + name).substr(0, 40));
        EXPECT_TRUE(entry["previous_content"].is_null());
        EXPECT_EQ(ReadWhole(folder / "backup.as"), programs[name]) << name;
        // The program and the file that names the folder's controller; nothing else.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << name;
        EXPECT_TRUE(fs::exists(folder / ".controller")) << name;
    }
    EXPECT_NE(run.output.find("Summary: 20 controllers, 20 succeeded, 0 failed; 0 changed, 0 unchanged, "
                              "20 first backups"),
              std::string::npos)
        << run.output;
    // Nothing beside the controllers' folders but the repository and the
    // scratch folder, and the whole work tree committed.
    EXPECT_EQ(std::distance(fs::directory_iterator(backup.Out()), fs::directory_iterator()), kControllers + 2);
    EXPECT_EQ(backup.Git("status --porcelain"), "");
    EXPECT_EQ(backup.Git("rev-list --count HEAD"), "1\n");
}

// Controllers that fail each in its own way, among good ones: every failure
// with its reason, the good ones whole, nothing outside the out folder,
// exit 1.
TEST(BackupToolTest, EachFailureHasItsReasonAndSparesTheOthers) {
    SimProcess good(SimBinary(), {}, true, 3);
    SimProcess silent(SimBinary(), {"--no-prompt"});
    SimProcess refusing(SimBinary(), {"--save-error", "-1072"});
    SimProcess closing(SimBinary(), {"--close-after", "5000", "--block", "100"});
    SimProcess escaping(SimBinary(), {"--save-name", "../../escape.as"});
    std::vector<std::string> arguments;
    for (size_t i = 0; i < good.Count(); ++i) {
        std::ofstream(good.StoreOf(i) / "backup.as", std::ios::binary)
            << ProgramText(20000, "good" + std::to_string(i));
        arguments.insert(arguments.end(), {"--host", Host(good.PortOf(i), "good" + std::to_string(i))});
    }
    for (const SimProcess* sim : {&silent, &refusing, &closing, &escaping}) {
        std::ofstream(sim->Store() / "backup.as", std::ios::binary) << ProgramText(20000, "other");
    }
    const RefusingPort down;
    BackupRun backup;
    arguments.insert(arguments.end(), {"--host", Host(down.Port(), "down"), "--host", Host(silent.Port(), "silent"),
                                       "--host", Host(refusing.Port(), "refusing"), "--host",
                                       Host(closing.Port(), "closing"), "--host", Host(escaping.Port(), "escaping"),
                                       "--out", backup.Out().string(), "--jobs", "8", "--timeout", "6"});
    const RunResult run = backup.Start(arguments);
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.report["succeeded"], 3);
    EXPECT_EQ(run.report["failed"], 5);

    for (size_t i = 0; i < good.Count(); ++i) {
        const std::string name = "good" + std::to_string(i);
        EXPECT_EQ(run.Entry(name)["status"], "ok") << run.output;
        EXPECT_EQ(ReadWhole(backup.Folder(name) / "backup.as"), ProgramText(20000, name));
    }

    struct Expected {
        const char* name;
        const char* reason;
        bool leavesFailedFolder;  // something arrived before it failed
    };
    const Expected failures[] = {
        {"down", "connection refused or unreachable (2 attempts)", false},
        {"silent", "no prompt \">\" within 6 s", false},
        {"refusing", "transfer error -1072: VostaTCP)Disk full. (the controller answered \"Save failed: -1072\")",
         false},
        {"closing", "the controller closed the connection during the transfer (5000 bytes written)", true},
        {"escaping", "transfer error -1046: VostaTCP)Illegal file name.", false},
    };
    for (const Expected& failure : failures) {
        const nlohmann::json& entry = run.Entry(failure.name);
        EXPECT_EQ(entry["status"], "failed") << failure.name;
        EXPECT_NE(entry["reason"].get<std::string>().find(failure.reason), std::string::npos)
            << failure.name << ": " << entry["reason"];
        EXPECT_NE(run.output.find(std::string(failure.name) + " (127.0.0.1:"), std::string::npos) << run.output;
        EXPECT_TRUE(entry["changed"].is_null());
        EXPECT_FALSE(fs::exists(backup.Folder(failure.name))) << failure.name << " has a backup that looks complete";
        EXPECT_TRUE(entry["folder"].is_null());
        EXPECT_TRUE(entry["content"].is_null());
        EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / (std::string(failure.name) + ".partial"))) << failure.name;
        if (failure.leavesFailedFolder) {
            const std::vector<std::string> failed = backup.Failed(failure.name);
            ASSERT_EQ(failed.size(), 1u) << failure.name;
            const fs::path kept = backup.Out() / ".vosta" / failure.name / failed.front();
            EXPECT_EQ(entry["failed_folder"], kept.string());
            // A save cut off is kept under the name of its part, never the file's.
            EXPECT_FALSE(fs::exists(kept / "backup.as")) << failure.name;
            EXPECT_EQ(ReadWhole(kept / "backup.as.part"), ProgramText(20000, "other").substr(0, 5000));
        } else {
            EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / failure.name)) << failure.name << " left a folder";
            EXPECT_TRUE(entry["failed_folder"].is_null());
        }
    }
    // What failed is never committed, nor written into the repository's
    // objects: the part that arrived is no blob of it, and every object is
    // one of the run's commit.
    EXPECT_EQ(backup.Git("ls-tree --name-only HEAD"), "good0\ngood1\ngood2\n");
    const std::vector<std::string> closingFailed = backup.Failed("closing");
    ASSERT_EQ(closingFailed.size(), 1u);
    const std::string partId =
        backup
            .Git("hash-object " +
                 Quoted((backup.Out() / ".vosta" / "closing" / closingFailed.front() / "backup.as.part").string()))
            .substr(0, 40);
    EXPECT_NE(backup.Git("cat-file -t " + partId), "blob\n") << "the failed part is an object of the history";
    EXPECT_EQ(backup.Git("fsck --unreachable --no-reflogs --no-progress"), "");
    EXPECT_EQ(backup.Git("status --porcelain --ignored=no"), "");
    // The escaping name reached no folder; nothing but the report beside the out folder.
    EXPECT_EQ((std::set<std::string>{"out", "report.json"}), [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(backup.Work())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }());
    for (const auto& entry : fs::recursive_directory_iterator(backup.Out())) {
        EXPECT_NE(entry.path().filename(), "escape.as") << entry.path();
    }
    EXPECT_NE(escaping.Log().find("Save failed: -1046"), std::string::npos) << escaping.Log();
}

// A controller that opens the file of a save, sends part of it and comes
// back to the prompt without ending the file: the prompt is there and no
// answer was an error, yet the file is only a part, so no folder may look
// complete.
TEST(BackupToolTest, SaveEndedWithTheFileOpenIsAFailure) {
    ScriptedPeer peer;
    const ScriptedPeer::Answer echo = ScriptedPeer::ControllerEcho();
    peer.SetAnswer([echo](uint8_t b) {
        // The intercepted command's line end starts the save.
        if (b == '\r') return "\r\n" + Packet('B', "backup.as") + Packet('D', "PROGRAM half\r\n") + "\r\nAborted\r\n>";
        return echo(b);
    });
    peer.Send(">");
    BackupRun backup;
    const RunResult run =
        backup.Start({"--host", Host(peer.Port(), "half"), "--out", backup.Out().string(), "--timeout", "10"});
    ASSERT_EQ(run.status, 1) << run.output;
    const nlohmann::json& entry = run.Entry("half");
    EXPECT_EQ(entry["status"], "failed");
    EXPECT_NE(entry["reason"].get<std::string>().find("backup.as"), std::string::npos) << entry["reason"];
    EXPECT_FALSE(fs::exists(backup.Folder("half"))) << "a part of a file in a folder that looks complete";
    const std::vector<std::string> failed = backup.Failed("half");
    ASSERT_EQ(failed.size(), 1u) << run.output;
    const fs::path kept = backup.Out() / ".vosta" / "half" / failed.front();
    EXPECT_FALSE(fs::exists(kept / "backup.as"));
    EXPECT_EQ(ReadWhole(kept / "backup.as.part"), "PROGRAM half\r\n");
}

// A controller whose save ends well but takes its file away again (a
// delete after the close): the folder holds no file, and that is no backup.
// Nothing is committed for it and no empty folder is left.
TEST(BackupToolTest, SaveThatLeavesNoFileIsAFailure) {
    ScriptedPeer peer;
    const ScriptedPeer::Answer echo = ScriptedPeer::ControllerEcho();
    peer.SetAnswer([echo](uint8_t b) {
        if (b == '\r') {
            return "\r\n" + Packet('B', "backup.as") + Packet('D', "PROGRAM gone\r\n") + Packet('E') +
                   Packet('F', "backup.as") + "\r\n>";
        }
        return echo(b);
    });
    peer.Send(">");
    BackupRun backup;
    const RunResult run =
        backup.Start({"--host", Host(peer.Port(), "gone"), "--out", backup.Out().string(), "--timeout", "10"});
    ASSERT_EQ(run.status, 1) << run.output;
    const nlohmann::json& entry = run.Entry("gone");
    EXPECT_EQ(entry["status"], "failed");
    EXPECT_EQ(entry["reason"], "the transfer left no file") << run.output;
    EXPECT_TRUE(entry["folder"].is_null());
    EXPECT_TRUE(entry["content"].is_null());
    EXPECT_FALSE(fs::exists(backup.Folder("gone")));
    EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / "gone.partial"));
    EXPECT_EQ(backup.Git("ls-tree HEAD"), "");
}

// A second run after one controller's program changed: that controller
// alone is reported changed.
TEST(BackupToolTest, SecondRunFindsTheOneChange) {
    constexpr int kControllers = 4;
    SimProcess sim(SimBinary(), {}, true, kControllers);
    std::vector<std::string> arguments;
    for (int i = 0; i < kControllers; ++i) {
        std::ofstream(sim.StoreOf(i) / "backup.as", std::ios::binary) << ProgramText(9000, "p" + std::to_string(i));
        arguments.insert(arguments.end(), {"--host", Host(sim.PortOf(i), "cell" + std::to_string(i))});
    }
    BackupRun backup;
    arguments.insert(arguments.end(), {"--out", backup.Out().string(), "--timeout", "60"});
    const RunResult first = backup.Start(arguments);
    ASSERT_EQ(first.status, 0) << first.output;

    // One byte of controller 2's program, its size the same.
    std::string changed = ProgramText(9000, "p2");
    changed[4500] = changed[4500] == 'x' ? 'y' : 'x';
    std::ofstream(sim.StoreOf(2) / "backup.as", std::ios::binary | std::ios::trunc) << changed;
    const RunResult second = backup.Start(arguments);
    ASSERT_EQ(second.status, 0) << second.output;
    for (int i = 0; i < kControllers; ++i) {
        const nlohmann::json& entry = second.Entry("cell" + std::to_string(i));
        ASSERT_EQ(entry["changed"].is_boolean(), true) << i;
        EXPECT_EQ(entry["changed"], i == 2) << i;
    }
    EXPECT_NE(second.output.find("1 changed, 3 unchanged, 0 first backups"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Changed since the previous backup:\n  cell2 (127.0.0.1:"), std::string::npos)
        << second.output;
    EXPECT_EQ(ReadWhole(backup.Folder("cell2") / "backup.as"), changed);
    // Two commits; only cell2's folder differs between them, and each
    // entry's ids are the trees' of before and after.
    EXPECT_EQ(backup.Git("rev-list --count HEAD"), "2\n");
    EXPECT_EQ(backup.Git("diff --name-only HEAD~1 HEAD"), "cell2/backup.as\n");
    for (int i = 0; i < kControllers; ++i) {
        const std::string name = "cell" + std::to_string(i);
        EXPECT_EQ(second.Entry(name)["previous_content"], first.Entry(name)["content"]) << name;
        EXPECT_EQ(second.Entry(name)["content"], backup.Git("rev-parse HEAD:" + name).substr(0, 40)) << name;
    }
    EXPECT_EQ(backup.Git("show HEAD~1:cell2/backup.as"), ProgramText(9000, "p2"));
}

// Three runs with --keep 2, the program changed before each: --keep is
// ignored with a warning, every version stays in the history, and log and
// diff read them back, newest first.
TEST(BackupToolTest, EveryVersionStaysAndLogAndDiffReadThem) {
    SimProcess sim(SimBinary(), {});
    BackupRun backup;
    const std::vector<std::string> arguments{
        "--host", Host(sim.Port(), "cell"), "--out", backup.Out().string(), "--keep", "2", "--timeout", "60"};
    // Code page 932 in a comment: "テスト".
    const std::string versions[] = {".PROGRAM a()\r\n  JMOVE p1\r\n.END\r\n",
                                    ".PROGRAM a()\r\n  JMOVE p2 ; \x83\x65\x83\x58\x83\x67\r\n.END\r\n",
                                    ".PROGRAM a()\r\n  JMOVE p3 ; \x83\x65\x83\x58\x83\x67\r\n.END\r\n"};
    std::vector<std::string> commits;
    for (const std::string& version : versions) {
        std::ofstream(sim.Store() / "backup.as", std::ios::binary | std::ios::trunc) << version;
        const RunResult run = backup.Start(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("vosta-backup: --keep is ignored: the history keeps every version\n"),
                  std::string::npos)
            << run.output;
        commits.push_back(run.report["commit"]);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(backup.Git("show " + commits[i] + ":cell/backup.as"), versions[i]) << i;
    }
    EXPECT_EQ(ReadWhole(backup.Folder("cell") / "backup.as"), versions[2]);

    int status = -1;
    const std::string tool = Quoted(BackupBinary()) + " ";
    const std::string out = " --out " + Quoted(backup.Out().string()) + " ";
    const std::string log = RunProgram(tool + "log" + out + "cell 2>&1", status);
    ASSERT_EQ(status, 0) << log;
    // One line a version, newest first: its commit, when, what changed.
    const std::vector<std::string> expected{commits[2] + "  ", commits[1] + "  ", commits[0] + "  "};
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(log.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 3u) << log;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[0].find("modified backup.as"), std::string::npos) << lines[0];
    EXPECT_NE(lines[2].find("added backup.as"), std::string::npos) << lines[2];

    struct DiffCase {
        std::string versions;
        std::string removed, added;
    };
    const DiffCase diffs[] = {
        {"", "-  JMOVE p2 ; テスト\n", "+  JMOVE p3 ; テスト\n"},  // the newest against the one before
        {commits[0].substr(0, 10) + " " + commits[1], "-  JMOVE p1\n", "+  JMOVE p2 ; テスト\n"},
        {commits[0], "-  JMOVE p1\n", "+  JMOVE p3 ; テスト\n"},  // against the newest
    };
    for (const DiffCase& d : diffs) {
        const std::string diff = RunProgram(tool + "diff" + out + "cell " + d.versions + " 2>&1", status);
        EXPECT_EQ(status, 0) << diff;
        EXPECT_NE(diff.find("--- a/backup.as\n+++ b/backup.as\n"), std::string::npos) << diff;
        EXPECT_NE(diff.find(d.removed + d.added), std::string::npos) << d.versions << "\n" << diff;
        EXPECT_EQ(diff.find('\r'), std::string::npos) << "line ends as LF";
    }
    const std::string missing = RunProgram(tool + "log" + out + "nosuch 2>&1", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(missing, "vosta-backup: no version of nosuch in the history\n");
    const std::string noRepository =
        RunProgram(tool + "diff --out " + Quoted(backup.Work().string()) + " cell 2>&1", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(noRepository.find("is no backup history"), std::string::npos) << noRepository;
}

// restore loads a version back into a controller with the load of the
// backup's save, saves it again and compares: verified on a controller that
// keeps what it got, not verified (with the first differing line) on one
// that alters a program on load; never without --yes when there is no
// terminal to ask on.
TEST(BackupToolTest, RestoreLoadsAVersionAndVerifiesIt) {
    BackupRun backup;
    const std::string older = ".PROGRAM a()\r\n  JMOVE p1 ; \x83\x65\x83\x58\x83\x67\r\n.END\r\n";
    const std::string newer = ".PROGRAM a()\r\n  JMOVE p2\r\n.END\r\n";
    std::string olderCommit;
    {
        SimProcess sim(SimBinary(), {});
        for (const std::string* version : {&older, &newer}) {
            std::ofstream(sim.Store() / "backup.as", std::ios::binary | std::ios::trunc) << *version;
            const RunResult run = backup.Start({"--host", Host(sim.Port(), "cell"), "--out", backup.Out().string()});
            ASSERT_EQ(run.status, 0) << run.output;
            if (version == &older) olderCommit = run.report["commit"];
        }
    }
    struct Case {
        const char* what;
        std::vector<std::string> simArguments;
        std::string extra;  // after the controller's folder
        int status;
        std::string said;
        std::string stored;  // the controller's program afterwards
    };
    const Case cases[] = {
        {"the older version", {}, olderCommit.substr(0, 12) + " --yes", 0, "verified: backup.as on 127.0.0.1:", older},
        {"the newest by default", {}, "--yes", 0, "verified: backup.as on 127.0.0.1:", newer},
        {"a controller that alters it",
         {"--alter-load"},
         "--yes",
         1,
         "differs from version " + backup.Git("rev-parse HEAD").substr(0, 12) +
             " at line 2: the backup has \"  JMOVE p2\", the controller \"  ; altered on load\"",
         ".PROGRAM a()\r\n  ; altered on load\r\n  JMOVE p2\r\n.END\r\n"},
        {"no --yes and no terminal", {}, "", 2, "there is no terminal to ask on: give --yes", "untouched"},
    };
    for (const Case& c : cases) {
        SimProcess sim(SimBinary(), c.simArguments);
        std::ofstream(sim.Store() / "backup.as", std::ios::binary | std::ios::trunc) << "untouched";
        int status = -1;
        const std::string output =
            RunProgram(Quoted(BackupBinary()) + " restore --out " + Quoted(backup.Out().string()) + " cell " + c.extra +
                           " --host 127.0.0.1:" + std::to_string(sim.Port()) + " </dev/null 2>&1",
                       status);
        EXPECT_EQ(status, c.status) << c.what << "\n" << output << sim.Log();
        EXPECT_NE(output.find(c.said), std::string::npos) << c.what << "\n" << output;
        EXPECT_EQ(ReadWhole(sim.Store() / "backup.as"), c.stored) << c.what;
        EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / "restore")) << c.what;
        EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / "verify.partial")) << c.what;
    }
    EXPECT_EQ(backup.Git("status --porcelain"), "") << "a restore changes nothing in the history";
}

// A controller that fails after a good backup keeps that backup in the work
// tree and in the run's commit; the report says which content is there.
TEST(BackupToolTest, FailedControllerKeepsItsLastGoodVersion) {
    BackupRun backup;
    std::string good;
    nlohmann::json firstEntry;
    int port = 0;
    {
        SimProcess sim(SimBinary(), {});
        port = sim.Port();
        good = ProgramText(7000, "last good");
        std::ofstream(sim.Store() / "backup.as", std::ios::binary) << good;
        const RunResult first = backup.Start({"--host", Host(port, "cell"), "--out", backup.Out().string()});
        ASSERT_EQ(first.status, 0) << first.output;
        firstEntry = first.Entry("cell");
    }
    // The simulator is gone: the same port refuses.
    const RunResult second =
        backup.Start({"--host", Host(port, "cell"), "--out", backup.Out().string(), "--retries", "0"});
    ASSERT_EQ(second.status, 1) << second.output;
    const nlohmann::json& entry = second.Entry("cell");
    EXPECT_EQ(entry["status"], "failed");
    EXPECT_EQ(entry["folder"], backup.Folder("cell").string());
    EXPECT_EQ(entry["content"], firstEntry["content"]);
    EXPECT_EQ(entry["previous_content"], firstEntry["content"]);
    EXPECT_TRUE(entry["changed"].is_null());
    EXPECT_EQ(ReadWhole(backup.Folder("cell") / "backup.as"), good);
    EXPECT_EQ(backup.Git("show HEAD:cell/backup.as"), good);
    EXPECT_EQ(backup.Git("rev-list --count HEAD"), "2\n");
    EXPECT_EQ(second.report["status"], "failed");
}

// A run that cannot finish still writes its report, marked failed with the
// reason, and leaves no older report nor a part of one; the hook hears of
// it. An out folder that holds older files but no history is left as it is.
TEST(BackupToolTest, RunThatCannotFinishWritesItsReport) {
    BackupRun backup;
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& work)> prepare;  // the out folder
        std::string reason;
    };
    int lockHolder = -1;
    const Case cases[] = {
        {"out folder not creatable",
         [](const fs::path& work) {
             std::ofstream(work / "file") << "x";
             return work / "file" / "out";
         },
         "cannot use the folder "},
        {"lock held",
         [&](const fs::path& work) {
             fs::create_directories(work / "locked");
             lockHolder = ::open((work / "locked").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ::flock(lockHolder, LOCK_EX);
             return work / "locked";
         },
         "another vosta-backup is using "},
        {"dated backups of an older tool",
         [](const fs::path& work) {
             fs::create_directories(work / "dated" / "cell" / "2026-01-05_023000");
             std::ofstream(work / "dated" / "cell" / "2026-01-05_023000" / "backup.as") << "old";
             return work / "dated";
         },
         "holds files but no backup history (.git); it is left as it is"},
    };
    const fs::path hook = backup.Work() / "hook.sh";
    std::ofstream(hook) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/heard\"\n"
                           "cp \"$1\" \"$(dirname \"$0\")/copy.json\"\n";
    fs::permissions(hook, fs::perms::owner_all);
    for (const Case& c : cases) {
        const fs::path out = c.prepare(backup.Work());
        // Last night's good report, and a part of one, left behind.
        std::ofstream(backup.Report()) << R"({"status": "ok", "controllers": []})";
        std::ofstream(backup.Report().string() + ".partial") << "{";
        fs::remove(backup.Work() / "heard");
        int status = -1;
        const std::string output =
            RunProgram(Quoted(BackupBinary()) + " --host 127.0.0.1:1=cell --out " + Quoted(out.string()) + " --json " +
                           Quoted(backup.Report().string()) + " --on-failure " + Quoted(hook.string()) + " 2>&1",
                       status);
        EXPECT_EQ(status, 1) << c.what << "\n" << output;
        const nlohmann::json report = nlohmann::json::parse(ReadWhole(backup.Report()));
        EXPECT_EQ(report["status"], "failed") << c.what;
        EXPECT_NE(report["reason"].get<std::string>().find(c.reason), std::string::npos) << report["reason"];
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_TRUE(report["commit"].is_null());
        ASSERT_EQ(report["controllers"].size(), 1u) << c.what;
        EXPECT_EQ(report["controllers"][0]["status"], "failed") << c.what;
        EXPECT_EQ(report["controllers"][0]["reason"], "not backed up: " + report["reason"].get<std::string>());
        EXPECT_EQ(report["failed"], 1) << c.what;
        EXPECT_FALSE(fs::exists(backup.Report().string() + ".partial")) << c.what;
        EXPECT_EQ(ReadWhole(backup.Work() / "heard"), "1\n" + backup.Report().string() + "\n") << c.what;
        EXPECT_EQ(nlohmann::json::parse(ReadWhole(backup.Work() / "copy.json")), report);
    }
    ::close(lockHolder);
    EXPECT_EQ(ReadWhole(backup.Work() / "dated" / "cell" / "2026-01-05_023000" / "backup.as"), "old");
    EXPECT_FALSE(fs::exists(backup.Work() / "dated" / ".git"));
}

// The hooks: each runs when its case comes, with the report's path as its
// one argument however odd the path, and a temporary report when --json
// names none, removed after the hook.
TEST(BackupToolTest, HooksHearOfFailuresAndChanges) {
    SimProcess sim(SimBinary(), {});
    std::ofstream(sim.Store() / "backup.as", std::ios::binary) << ProgramText(3000, "hooked");
    BackupRun backup;
    const fs::path folder = backup.Work() / "it's a \"folder\" $(x)";
    fs::create_directories(folder);
    const fs::path hook = folder / "hook.sh";
    std::ofstream(hook) << "#!/bin/sh\nprintf '%s %s %s\\n' \"$HOOK\" \"$#\" \"$1\" >> \"$(dirname \"$0\")/heard\"\n"
                           "cp \"$1\" \"$(dirname \"$0\")/copy.json\"\n";
    fs::permissions(hook, fs::perms::owner_all);
    const std::string onFailure = "HOOK=failure " + Quoted(hook.string());
    const std::string onChange = "HOOK=change " + Quoted(hook.string());
    const fs::path report = folder / "report $1.json";
    struct Case {
        const char* what;
        std::vector<std::string> hosts;
        bool withJson;
        std::vector<std::string> heard;  // the hooks run, in order
    };
    const Case cases[] = {
        {"first backup", {Host(sim.Port(), "cell")}, true, {"change"}},
        {"unchanged", {Host(sim.Port(), "cell")}, true, {}},
        {"a failure beside an unchanged one", {Host(sim.Port(), "cell"), "127.0.0.1:1=down"}, true, {"failure"}},
        {"changed, without --json", {Host(sim.Port(), "cell")}, false, {"change"}},
        {"failed and changed", {Host(sim.Port(), "cell"), "127.0.0.1:1=down"}, false, {"failure", "change"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        if (std::string(c.what).find("changed") == 0 || std::string(c.what).find("failed and") == 0) {
            std::ofstream(sim.Store() / "backup.as", std::ios::binary | std::ios::trunc)
                << ProgramText(3000, "hooked" + std::to_string(++round));
        }
        fs::remove(folder / "heard");
        fs::remove(folder / "copy.json");
        std::string line = Quoted(BackupBinary()) + " --out " + Quoted(backup.Out().string()) + " --retries 0";
        for (const std::string& host : c.hosts) line += " --host " + Quoted(host);
        if (c.withJson) line += " --json " + Quoted(report.string());
        line += " --on-failure " + Quoted(onFailure) + " --on-change " + Quoted(onChange) + " 2>&1";
        int status = -1;
        const std::string output = RunProgram(line, status);
        EXPECT_EQ(status, c.hosts.size() > 1 ? 1 : 0) << c.what << "\n" << output;
        const std::string heard = fs::exists(folder / "heard") ? ReadWhole(folder / "heard") : "";
        std::string expected;
        std::string path;
        for (const std::string& name : c.heard) {
            const size_t start = heard.find(name + " 1 ", expected.size());
            ASSERT_EQ(start, expected.size()) << c.what << ": " << heard;
            path = heard.substr(start + name.size() + 3, heard.find('\n', start) - start - name.size() - 3);
            expected += name + " 1 " + path + "\n";
        }
        EXPECT_EQ(heard, expected) << c.what;
        if (c.heard.empty()) continue;
        if (c.withJson) {
            EXPECT_EQ(path, report.string()) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(path)) << c.what << ": the temporary report is left: " << path;
        }
        const nlohmann::json copy = nlohmann::json::parse(ReadWhole(folder / "copy.json"));
        EXPECT_EQ(copy["status"], c.hosts.size() > 1 ? "failed" : "ok") << c.what;
        EXPECT_EQ(copy["controllers"].size(), c.hosts.size()) << c.what;
    }
}

// --push: each run's commit pushed to the branch of a central repository
// (a local bare one here). A push that fails or is refused (another
// plant's history on the same branch) fails the run with its reason and
// keeps the local commit.
TEST(BackupToolTest, PushSendsEachRunToTheCentralRepository) {
    SimProcess sim(SimBinary(), {});
    std::ofstream(sim.Store() / "backup.as", std::ios::binary) << ProgramText(4000, "pushed");
    BackupRun backup, other;
    const fs::path central = backup.Work() / "central.git";
    int status = -1;
    RunProgram("git init -q --bare " + Quoted(central.string()) + " 2>&1", status);
    ASSERT_EQ(status, 0);
    struct Case {
        const char* what;
        const BackupRun* run;
        std::string remote;
        int status;
        std::string reason;  // of the failed push; empty when it went through
    };
    const Case cases[] = {
        {"first push", &backup, central.string(), 0, ""},
        {"second push, a fast-forward", &backup, central.string(), 0, ""},
        {"another history on the branch", &other, central.string(), 1, "push to " + central.string()},
        {"no such repository", &backup, (backup.Work() / "missing.git").string(), 1,
         "push to " + (backup.Work() / "missing.git").string() + " failed: "},
    };
    for (const Case& c : cases) {
        const RunResult run = c.run->Start({"--host", Host(sim.Port(), "cell"), "--out", c.run->Out().string(),
                                            "--push", c.remote, "--branch", "plant-1"});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        const std::string local = c.run->Git("rev-parse HEAD").substr(0, 40);
        EXPECT_EQ(run.report["commit"], local) << c.what << ": the local commit stays";
        const std::string pushed =
            RunProgram("git --git-dir " + Quoted(central.string()) + " rev-parse plant-1 2>&1", status);
        if (c.reason.empty()) {
            EXPECT_EQ(run.report["status"], "ok") << c.what;
            EXPECT_EQ(pushed.substr(0, 40), local) << c.what;
        } else {
            EXPECT_EQ(run.report["status"], "failed") << c.what;
            EXPECT_EQ(run.report["reason"].get<std::string>().rfind(c.reason, 0), 0u) << run.report["reason"];
            EXPECT_NE(pushed.substr(0, 40), local) << c.what;
        }
    }
    // The commit's subject is the summary's first line.
    EXPECT_EQ(backup.Git("log -1 --format=%s"),
              "Summary: 1 controller, 1 succeeded, 0 failed; 0 changed, 1 unchanged, 0 first backups\n");
}

// --push to an SSH address with --ssh-key, where something at the port is
// no SSH server: one that takes the connection and closes it, one that sends
// lines that are no SSH banner and closes. The run fails with the push's
// reason, exit 1 as for any failed run, and keeps its local commit; the key's
// content appears nowhere.
// Under the sanitizer build: the tool's runs in this scope take the
// suppressions of a failed SSH session (tests/backup/lsan-ssh-suppressions.txt).
class SshSessionLeaksSuppressed {
public:
    SshSessionLeaksSuppressed() {
        const char* options = std::getenv("LSAN_OPTIONS");
        if (!options) return;
        saved_ = options;
        std::string changed = saved_;
        const std::string usual = "lsan-suppressions.txt";
        const size_t at = changed.find(usual);
        if (at == std::string::npos) return;
        changed.replace(at, usual.size(), "lsan-ssh-suppressions.txt");
        ::setenv("LSAN_OPTIONS", changed.c_str(), 1);
    }
    ~SshSessionLeaksSuppressed() {
        if (!saved_.empty()) ::setenv("LSAN_OPTIONS", saved_.c_str(), 1);
    }
    SshSessionLeaksSuppressed(const SshSessionLeaksSuppressed&) = delete;
    SshSessionLeaksSuppressed& operator=(const SshSessionLeaksSuppressed&) = delete;

private:
    std::string saved_;
};

TEST(BackupToolTest, SshPushToNoServerFailsTheRunAndKeepsTheCommit) {
    const SshSessionLeaksSuppressed libgit2Ssh;
    SimProcess sim(SimBinary(), {});
    std::ofstream(sim.Store() / "backup.as", std::ios::binary) << ProgramText(3000, "ssh");
    struct Case {
        const char* what;
        std::string sent;  // before the listener closes the connection
    };
    const Case cases[] = {
        {"closed at once", ""},
        {"no SSH banner", std::string("hello there\r\nnot a server\r\n") + std::string("\0\x01\x02\r\n", 5)},
    };
    BackupRun backup;
    const fs::path key = backup.Work() / "id_plant";
    const std::string keyText = "-----BEGIN OPENSSH PRIVATE KEY-----\nsecret-key-body-7f3a\n";
    std::ofstream(key) << keyText;
    std::ofstream(key.string() + ".pub") << "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIpublic-part plant\n";
    for (const Case& c : cases) {
        LoopbackListener listener;
        ASSERT_TRUE(listener.IsListening()) << listener.Problem();
        bool connected = false;
        std::thread server([&] {
            const int fd = listener.Accept(30000, SOCK_CLOEXEC);
            if (fd < 0) return;
            connected = true;
            if (!c.sent.empty()) (void)::write(fd, c.sent.data(), c.sent.size());
            ::close(fd);
        });
        const std::string remote = "ssh://git@127.0.0.1:" + std::to_string(listener.Port()) + "/plant.git";
        const RunResult run = backup.Start({"--host", Host(sim.Port(), "cell"), "--out", backup.Out().string(),
                                            "--push", remote, "--ssh-key", key.string()});
        server.join();
        EXPECT_TRUE(connected) << c.what << ": the push never reached the address";
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_EQ(run.report["status"], "failed") << c.what;
        const std::string reason = run.report["reason"].get<std::string>();
        EXPECT_EQ(reason.rfind("push to " + remote + " failed: ", 0), 0u) << c.what << ": " << reason;
        EXPECT_NE(run.output.find("vosta-backup: push to " + remote + " failed: "), std::string::npos) << run.output;
        EXPECT_EQ(run.Entry("cell")["status"], "ok") << c.what << ": the backup itself went through";
        EXPECT_EQ(run.report["commit"], backup.Git("rev-parse HEAD").substr(0, 40)) << c.what << ": the commit stays";
        for (const std::string& text : {run.output, run.report.dump()}) {
            EXPECT_EQ(text.find("secret-key-body"), std::string::npos) << c.what << ": the key was shown";
        }
    }
    EXPECT_EQ(backup.Git("rev-list --count HEAD"), "2\n") << "each run committed";
}

// The host list of a settings file, as the Options dialog writes it: the
// slots in order, gaps skipped, spaces dropped from the names, the address
// for a controller without a name, one port for all.
TEST(BackupToolTest, HostListOfTheSettingsFile) {
    SimProcess first(SimBinary(), {});
    const std::string port = std::to_string(first.Port());
    SimProcess second(SimBinary(), {"--listen", "127.0.0.2", "--port", port});
    SimProcess third(SimBinary(), {"--listen", "127.0.0.3", "--port", port});
    const SimProcess* sims[] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        std::ofstream(sims[i]->Store() / "backup.as", std::ios::binary) << ProgramText(5000, "ini" + std::to_string(i));
    }
    BackupRun backup;
    const fs::path ini = backup.Work() / "vostatcp.INI";
    std::ofstream(ini) << "[Settings]\r\nLanguage=0\r\nPortNo=" << port
                       << "\r\nIPAddress=127.0.0.1\r\nIPAddress(0)=127.0.0.1\r\nIPName(0)=cell A\r\n"
                          "IPAddress(1)=\r\nIPName(1)=\r\nIPAddress(3)=127.0.0.2\r\nIPName(3)=\r\n"
                          "IPAddress(255)=127.0.0.3\r\nIPName(255)=line3\r\n";
    const std::string settings = ReadWhole(ini);
    const RunResult run = backup.Start({"--ini", ini.string(), "--out", backup.Out().string(), "--timeout", "60"});
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(run.report["controllers"].size(), 3u);
    const char* folders[] = {"cellA", "127.0.0.2", "line3"};
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& entry = run.report["controllers"][static_cast<size_t>(i)];
        EXPECT_EQ(entry["address"], "127.0.0." + std::to_string(i + 1));
        EXPECT_EQ(entry["port"], first.Port());
        EXPECT_EQ(ReadWhole(backup.Folder(folders[i]) / "backup.as"), ProgramText(5000, "ini" + std::to_string(i)));
    }
    EXPECT_TRUE(run.report["controllers"][1]["name"].is_null());
    EXPECT_EQ(run.report["controllers"][0]["name"], "cellA");
    EXPECT_EQ(ReadWhole(ini), settings) << "the settings file is read, never written";
}

// Bad arguments: a clear message and the usage on stderr, exit 2, and no
// out folder made.
TEST(BackupToolTest, BadArgumentsAreRefused) {
    BackupRun backup;
    const std::string out = backup.Out().string();
    const fs::path emptyIni = backup.Work() / "empty.INI";
    std::ofstream(emptyIni) << "[Settings]\r\nPortNo=23\r\n";
    const fs::path key = backup.Work() / "id_ed25519";
    std::ofstream(key) << "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    const fs::path emptyKey = backup.Work() / "empty_key";
    std::ofstream{emptyKey};
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{}, "--out DIR is required"},
        {{"--out", out}, "no controllers: give --ini FILE or --host ADDR"},
        {{"--out", out, "--host", "127.0.0.1:1", "--ini", emptyIni.string()},
         "give either --ini FILE or --host ADDR, not both"},
        {{"--out", out, "--host", "127.0.0.1:0"}, "--host 127.0.0.1:0: the port is a number from 1 to 65535"},
        {{"--out", out, "--host", "127.0.0.1:1=", "--jobs", "4"}, "--host 127.0.0.1:1=: empty name after \"=\""},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs", "0"},
         "--jobs takes a whole number from 1 to 256, not \"0\""},
        {{"--out", out, "--host", "127.0.0.1:1", "--timeout", "soon"},
         "--timeout takes a whole number from 1 to 86400"},
        {{"--out", out, "--host", "127.0.0.1:1", "--keep", "0"}, "--keep takes a whole number from 1"},
        {{"--out", out, "--host", "127.0.0.1:1", "--retries", "-1"}, "--retries takes a whole number from 0 to 100"},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs"}, "missing value after --jobs"},
        {{"--out", out, "--host", "127.0.0.1:1", "--verbose"}, "unknown option --verbose"},
        // Each option only as written in full, and nothing but options.
        {{"--out", out, "--host", "127.0.0.1:1", "--job", "3"}, "vosta-backup: unknown option --job\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs=3"}, "vosta-backup: unknown option --jobs=3\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--qui"}, "vosta-backup: unknown option --qui\nusage: "},
        {{"--ou", out, "--host", "127.0.0.1:1"}, "vosta-backup: unknown option --ou\nusage: "},
        {{"--he"}, "vosta-backup: unknown option --he\nusage: "},
        {{"-hx"}, "vosta-backup: unknown option -hx\nusage: "},
        {{"--", "--out", out}, "vosta-backup: unknown option --\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "extra", "more"}, "vosta-backup: unknown option extra\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--jo"}, "vosta-backup: unknown option --jo\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--prompt"}, "vosta-backup: missing value after --prompt\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs", "257"},
         "vosta-backup: --jobs takes a whole number from 1 to 256, not \"257\"\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--keep", "99999999999999999999"},
         "vosta-backup: --keep takes a whole number from 1 to 100000, not \"99999999999999999999\"\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs", "4x"},
         "vosta-backup: --jobs takes a whole number from 1 to 256, not \"4x\"\nusage: "},
        {{"--out", out, "--host", ""}, "vosta-backup: --host takes a value that is not empty\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--jobs", "--help"},
         "vosta-backup: --jobs takes a whole number from 1 to 256, not \"--help\"\nusage: "},
        {{"--out", out, "--host", "127.0.0.1:1", "--command", "dir"}, "no file to save into"},
        {{"--out", out, "--host", "127.0.0.1:1", "--command", "load prog.as"}, "is no save command of the controller"},
        {{"--out", out, "--host", "127.0.0.1:1", "--command", "save sub/backup.as"}, "must be bare"},
        {{"--out", out, "--host", "127.0.0.1:1", "--command", "save averyveryverylongname.as"}, "would not save it"},
        {{"--out", out, "--host", "127.0.0.1:1=" + std::string(32, 'n'), "--command",
          "save abcdefghijklmno.abcdefghijklmn"},
         "is too long: with the folder of nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn the line takes 83 of the 78"},
        {{"--out", out, "--host", "127.0.0.1:1", "--prompt", "robot>"}, "--prompt \"robot>\": one printable character"},
        {{"--out", out, "--ini", (backup.Work() / "missing.INI").string()}, "cannot read"},
        {{"--out", out, "--ini", emptyIni.string()}, "lists no controller"},
        {{"--out", out, "--ini", backup.Work().string()}, "cannot read " + backup.Work().string() + ": Is a directory"},
        {{"--out", out, "--host", "127.0.0.1:1", "--json", (backup.Work() / "missing" / "r.json").string()},
         "--json " + (backup.Work() / "missing" / "r.json").string() + ": no folder " +
             (backup.Work() / "missing").string()},
        {{"--out", out, "--host", "127.0.0.1:1", "--json", backup.Work().string()},
         "--json " + backup.Work().string() + " is a folder"},
        // The key of an SSH push: only with --push, a file that can be read, not empty.
        {{"--out", out, "--host", "127.0.0.1:1", "--ssh-key", key.string()},
         "--ssh-key " + key.string() + ": no --push REMOTE to use the key for"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key"},
         "missing value after --ssh-key"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key", ""},
         "--ssh-key takes a value that is not empty"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key",
          (backup.Work() / "missing_key").string()},
         "--ssh-key " + (backup.Work() / "missing_key").string() + " cannot be read: No such file or directory"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key",
          backup.Work().string()},
         "--ssh-key " + backup.Work().string() + " is a folder, not a private key file"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key",
          emptyKey.string()},
         "--ssh-key " + emptyKey.string() + " is empty, not a private key"},
        {{"--out", out, "--host", "127.0.0.1:1", "--push", "ssh://git@127.0.0.1/plant.git", "--ssh-key", "/dev/null"},
         "--ssh-key /dev/null is not a file"},
    };
    for (const Case& c : cases) {
        const RunResult run = backup.Start(c.arguments, false);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_EQ(run.output.rfind("vosta-backup: ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n"
                                                                 << run.output;
        EXPECT_NE(run.output.find("usage: vosta-backup"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(backup.Out())) << run.output;
    }
}

// A controller that sends without end, or more files than a save may hold,
// next to two good ones: it fails with its cap, leaves nothing on the disk,
// and the good ones after it succeed.
TEST(BackupToolTest, HostileControllerIsCappedAndRemoved) {
    struct Case {
        std::vector<std::string> simArguments;
        std::vector<std::string> caps;
        std::string reason;
    };
    const Case cases[] = {
        {{"--endless-save", "--block", "2000"}, {"--max-bytes", "300000"}, "the save passed the cap of 300000 bytes"},
        {{"--save-files", "200"}, {"--max-files", "20"}, "the save passed the cap of 20 files"},
    };
    for (const Case& c : cases) {
        SimProcess hostile(SimBinary(), c.simArguments);
        SimProcess good(SimBinary(), {}, true, 2);
        std::ofstream(hostile.Store() / "backup.as", std::ios::binary) << ProgramText(5000, "hostile");
        BackupRun backup;
        // One at a time, the hostile one first: what it leaves is what the others find.
        std::vector<std::string> arguments = {"--host", Host(hostile.Port(), "hostile")};
        for (size_t i = 0; i < good.Count(); ++i) {
            std::ofstream(good.StoreOf(i) / "backup.as", std::ios::binary)
                << ProgramText(20000, "good" + std::to_string(i));
            arguments.insert(arguments.end(), {"--host", Host(good.PortOf(i), "good" + std::to_string(i))});
        }
        arguments.insert(arguments.end(), {"--out", backup.Out().string(), "--jobs", "1", "--timeout", "20"});
        arguments.insert(arguments.end(), c.caps.begin(), c.caps.end());
        const RunResult run = backup.Start(arguments);
        ASSERT_EQ(run.status, 1) << run.output;
        const nlohmann::json& entry = run.Entry("hostile");
        EXPECT_EQ(entry["status"].get<std::string>(), "failed");
        EXPECT_NE(entry["reason"].get<std::string>().find(c.reason), std::string::npos)
            << entry["reason"].get<std::string>();
        EXPECT_TRUE(entry["folder"].is_null());
        EXPECT_FALSE(fs::exists(backup.Out() / "hostile")) << "the capped save left its part";
        EXPECT_FALSE(fs::exists(backup.Out() / ".vosta" / "hostile.partial")) << "the capped save left its part";
        EXPECT_TRUE(backup.Failed("hostile").empty()) << "the capped save kept its part";
        for (size_t i = 0; i < good.Count(); ++i) {
            const std::string name = "good" + std::to_string(i);
            EXPECT_EQ(run.Entry(name)["status"].get<std::string>(), "ok") << run.output;
            EXPECT_EQ(ReadWhole(backup.Folder(name) / "backup.as"), ProgramText(20000, name));
        }
    }
}

// The same with a disk that really fills: a 64 MB tmpfs, which needs root.
TEST(BackupToolTest, ControllerThatFillsTheDiskIsRemoved) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    BackupRun backup;
    const fs::path disk = backup.Work() / "disk";
    fs::create_directory(disk);
    if (std::system(("mount -t tmpfs -o size=64m tmpfs " + Quoted(disk.string()) + " 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    struct Unmount {
        fs::path folder;
        ~Unmount() { (void)std::system(("umount " + Quoted(folder.string())).c_str()); }
    } unmount{disk};
    SimProcess hostile(SimBinary(), {"--endless-save", "--block", "4000"});
    SimProcess good(SimBinary(), {}, true, 2);
    std::ofstream(hostile.Store() / "backup.as", std::ios::binary) << ProgramText(8000, "hostile");
    std::vector<std::string> arguments = {"--host", Host(hostile.Port(), "hostile")};
    for (size_t i = 0; i < good.Count(); ++i) {
        std::ofstream(good.StoreOf(i) / "backup.as", std::ios::binary)
            << ProgramText(20000, "good" + std::to_string(i));
        arguments.insert(arguments.end(), {"--host", Host(good.PortOf(i), "good" + std::to_string(i))});
    }
    arguments.insert(arguments.end(), {"--out", (disk / "out").string(), "--jobs", "1", "--timeout", "20"});
    const RunResult run = backup.Start(arguments);
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.Entry("hostile")["reason"].get<std::string>().find("the disk is full"), std::string::npos)
        << run.Entry("hostile")["reason"].get<std::string>();
    EXPECT_FALSE(fs::exists(disk / "out" / "hostile"));
    for (size_t i = 0; i < good.Count(); ++i) {
        EXPECT_EQ(run.Entry("good" + std::to_string(i))["status"].get<std::string>(), "ok") << run.output;
    }
}

// A paced save that takes longer than --timeout, and is never idle that long,
// goes through; the total limit still ends it.
TEST(BackupToolTest, TimeoutIsIdleTimeAndTheTotalIsItsOwn) {
    struct Case {
        std::vector<std::string> limits;
        bool ok;
        std::string reason;
    };
    const Case cases[] = {
        {{"--timeout", "2"}, true, ""},
        {{"--timeout", "2", "--total-timeout", "2"}, false, "timed out: the total limit of 2 s (--total-timeout)"},
    };
    for (const Case& c : cases) {
        SimProcess paced(SimBinary(), {"--save-rate", "2000", "--block", "200"});
        std::ofstream(paced.Store() / "backup.as", std::ios::binary) << ProgramText(9000, "paced");
        BackupRun backup;
        std::vector<std::string> arguments = {"--host", Host(paced.Port(), "paced"), "--out", backup.Out().string()};
        arguments.insert(arguments.end(), c.limits.begin(), c.limits.end());
        const RunResult run = backup.Start(arguments);
        ASSERT_EQ(run.status, c.ok ? 0 : 1) << run.output;
        const nlohmann::json& entry = run.Entry("paced");
        if (c.ok) {
            EXPECT_EQ(ReadWhole(backup.Folder("paced") / "backup.as"), ProgramText(9000, "paced"));
        } else {
            EXPECT_NE(entry["reason"].get<std::string>().find(c.reason), std::string::npos)
                << entry["reason"].get<std::string>();
        }
    }
}

// Too little free space for a controller: it fails before it starts, with
// that reason, and makes no folder.
TEST(BackupToolTest, TooLittleFreeSpaceFailsBeforeTheStart) {
    SimProcess sim(SimBinary(), {});
    std::ofstream(sim.Store() / "backup.as", std::ios::binary) << ProgramText(3000, "room");
    BackupRun backup;
    const RunResult run = backup.Start(
        {"--host", Host(sim.Port(), "room"), "--out", backup.Out().string(), "--min-free", "1152921504606846976"});
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.Entry("room")["reason"].get<std::string>().find("not enough free space: "), std::string::npos)
        << run.Entry("room")["reason"].get<std::string>();
    EXPECT_NE(run.Entry("room")["reason"].get<std::string>().find(" 1152921504606846976 needed"), std::string::npos);
    EXPECT_FALSE(fs::exists(backup.Out() / "room"));
    EXPECT_EQ(sim.Log().find("saving"), std::string::npos) << sim.Log();
}

// A Japanese name of the host list (code page 932) names the folder in
// UTF-8, while the controller is given an ASCII path; a second entry of the
// same name later gets its address added and the first keeps its folder
// and its history.
TEST(BackupToolTest, JapaneseNamesAndASecondEntryOfTheSameName) {
    SimProcess first(SimBinary(), {});
    const std::string port = std::to_string(first.Port());
    SimProcess second(SimBinary(), {"--listen", "127.0.0.2", "--port", port});
    std::ofstream(first.Store() / "backup.as", std::ios::binary) << ProgramText(4000, "first");
    std::ofstream(second.Store() / "backup.as", std::ios::binary) << ProgramText(4000, "second");
    const std::string cp932 = "\x97\x6e\x90\xda\x83\x5a\x83\x8b";  // 溶接セル
    const std::string utf8 = "\xe6\xba\xb6\xe6\x8e\xa5\xe3\x82\xbb\xe3\x83\xab";
    BackupRun backup;
    const fs::path ini = backup.Work() / "vostatcp.INI";
    auto writeIni = [&](bool both) {
        std::ofstream out(ini, std::ios::binary | std::ios::trunc);
        out << "[Settings]\r\nPortNo=" << port << "\r\nIPAddress(0)=127.0.0.1\r\nIPName(0)=" << cp932 << "1\r\n";
        if (both) out << "IPAddress(1)=127.0.0.2\r\nIPName(1)=" << cp932 << "1\r\n";
    };
    writeIni(false);
    const RunResult once = backup.Start({"--ini", ini.string(), "--out", backup.Out().string()});
    ASSERT_EQ(once.status, 0) << once.output;
    const std::string folder = utf8 + "1";
    EXPECT_EQ(ReadWhole(backup.Folder(folder) / "backup.as"), ProgramText(4000, "first")) << once.output;
    // The controller saw an ASCII folder only.
    const std::string log = first.Log();
    EXPECT_EQ(std::find_if(log.begin(), log.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              log.end())
        << log;

    writeIni(true);
    const RunResult twice = backup.Start({"--ini", ini.string(), "--out", backup.Out().string()});
    ASSERT_EQ(twice.status, 0) << twice.output;
    EXPECT_EQ(ReadWhole(backup.Folder(folder) / "backup.as"), ProgramText(4000, "first"))
        << "the first controller's folder changed hands";
    EXPECT_EQ(ReadWhole(backup.Folder(folder) / ".controller"), "127.0.0.1:" + port + "\n");
    const nlohmann::json* firstEntry = twice.Find(folder);
    ASSERT_NE(firstEntry, nullptr) << twice.output;
    EXPECT_FALSE((*firstEntry)["changed"].is_null()) << "reported as a first backup";
    const std::string secondFolder = folder + "-127.0.0.2";
    EXPECT_EQ(ReadWhole(backup.Folder(secondFolder) / "backup.as"), ProgramText(4000, "second")) << twice.output;
}

// Entries of the host list that name no controller fail each alone with
// their own reason, next to a good one.
TEST(BackupToolTest, BadHostListEntriesFailAlone) {
    SimProcess good(SimBinary(), {});
    std::ofstream(good.Store() / "backup.as", std::ios::binary) << ProgramText(3000, "good");
    struct Case {
        std::string address;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"300.1.1.1", "wide", "\"300.1.1.1\" is not an IPv4 address or a host name"},
        {"1.2.3.4.5", "five", "\"1.2.3.4.5\" is not an IPv4 address or a host name"},
        // Read at its first ":" as the terminal reads it: the address "[", the name ":1]:six".
        {"[::1]", ":1]:six", "\"[\" is not an IPv4 address or a host name (the entry reads \"[::1]"},
        {"127.0.0.1 extra words", "words", "\"127.0.0.1 extra words\" is not an IPv4 address or a host name"},
        {"nosuch.invalid", "nosuch", "the host name nosuch.invalid does not resolve"},
    };
    BackupRun backup;
    const fs::path ini = backup.Work() / "vostatcp.INI";
    {
        std::ofstream out(ini, std::ios::binary);
        out << "[Settings]\r\nPortNo=" << good.Port() << "\r\nIPAddress(0)=127.0.0.1\r\nIPName(0)=good\r\n";
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string name = cases[i].name == ":1]:six" ? "six" : cases[i].name;
            out << "IPAddress(" << i + 1 << ")=" << cases[i].address << "\r\nIPName(" << i + 1 << ")=" << name
                << "\r\n";
        }
    }
    const RunResult run = backup.Start({"--ini", ini.string(), "--out", backup.Out().string(), "--timeout", "20"});
    ASSERT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.Entry("good")["status"].get<std::string>(), "ok") << run.output;
    for (const Case& c : cases) {
        const nlohmann::json* entry = run.Find(c.name);
        ASSERT_NE(entry, nullptr) << c.name << "\n" << run.output;
        EXPECT_EQ((*entry)["status"].get<std::string>(), "failed");
        EXPECT_NE((*entry)["reason"].get<std::string>().find(c.reason), std::string::npos)
            << c.name << ": " << (*entry)["reason"].get<std::string>();
        EXPECT_EQ((*entry)["reason"].get<std::string>().find("connection refused"), std::string::npos);
    }

    // A PortNo outside 1 to 65535 fails every entry with that reason, and is no bad argument.
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << "[Settings]\r\nPortNo=70000\r\nIPAddress(0)=127.0.0.1\r\nIPName(0)=good\r\n";
    const RunResult badPort = backup.Start({"--ini", ini.string(), "--out", backup.Out().string()});
    ASSERT_EQ(badPort.status, 1) << badPort.output;
    EXPECT_NE(badPort.Entry("good")["reason"].get<std::string>().find("the port 70000 (PortNo) is outside 1 to 65535"),
              std::string::npos)
        << badPort.output;
}

// With 256 descriptors and 200 controllers at once, the run lowers its jobs
// and says so, and every controller succeeds.
TEST(BackupToolTest, FewDescriptorsLowerTheJobs) {
    constexpr int kControllers = 200;
    SimProcess sim(SimBinary(), {}, true, kControllers);
    BackupRun backup;
    std::string line = "ulimit -n 256 && exec " + Quoted(BackupBinary());
    for (size_t i = 0; i < sim.Count(); ++i) {
        std::ofstream(sim.StoreOf(i) / "backup.as", std::ios::binary) << ProgramText(500, "fd" + std::to_string(i));
        line += " --host " + Quoted(Host(sim.PortOf(i), "fd" + std::to_string(i)));
    }
    line += " --out " + Quoted(backup.Out().string()) + " --jobs 200 --timeout 30 --quiet 2>&1";
    int status = -1;
    const std::string output = RunProgram("sh -c " + Quoted(line), status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("vosta-backup: --jobs 200 lowered to "), std::string::npos) << output;
    EXPECT_EQ(output.find("Too many"), std::string::npos) << output;
    for (size_t i = 0; i < sim.Count(); ++i) {
        EXPECT_TRUE(fs::exists(backup.Folder("fd" + std::to_string(i)) / "backup.as")) << i;
    }
}

// A controller that stops reading while it floods the terminal with requests
// each of which is answered: the terminal's sends stall, and the reason says
// so rather than that the controller closed the connection.
TEST(BackupToolTest, ControllerThatStopsReadingHasItsOwnReason) {
    ScriptedPeer peer;
    peer.SetAnswer([](uint8_t byte) {
        if (byte == '\r') return std::string("\r\n");
        return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : std::string();
    });
    peer.Send(">");
    BackupRun backup;
    std::thread flood([&] {
        // Once Enter came: requests without end, and nothing read any more.
        if (!peer.WaitUntilReceived(std::string("backup.as\r"), 20000)) return;
        peer.SetReading(false);
        peer.SendRepeated(Packet('C'), 3000000);
    });
    const RunResult run =
        backup.Start({"--host", Host(peer.Port(), "deaf"), "--out", backup.Out().string(), "--timeout", "40"});
    flood.join();
    ASSERT_EQ(run.status, 1) << run.output;
    const std::string reason = run.Entry("deaf")["reason"].get<std::string>();
    EXPECT_NE(reason.find("the controller stopped reading what the terminal sent"), std::string::npos) << reason;
}

}  // namespace
}  // namespace vosta::test
