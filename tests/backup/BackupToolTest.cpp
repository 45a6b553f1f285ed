// vosta-backup as an operator runs it, against simulated controllers over
// loopback: many at once, controllers that fail each in its own way, a
// second run that finds one change, --keep, the host list of a settings
// file, and bad arguments. Every controller's exchange has its time limit,
// so no test can hang.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/JsonValue.h"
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
    std::string output;  // stdout and stderr together
    JsonValue report;    // when --json was asked for and written

    // The report's entry of the controller of this name.
    const JsonValue& Entry(const std::string& name) const {
        for (const JsonValue& entry : report["controllers"].items) {
            if (!entry["name"].IsNull() && entry["name"].text == name) return entry;
        }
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
        if (withJson && fs::exists(Report())) run.report = JsonValue::Parse(ReadWhole(Report()));
        return run;
    }

    // The complete backups of a controller, oldest first.
    std::vector<std::string> Backups(const std::string& folder, const char* suffix = "") const {
        std::vector<std::string> names;
        if (!fs::exists(Out() / folder)) return names;
        for (const auto& entry : fs::directory_iterator(Out() / folder)) {
            const std::string name = entry.path().filename().string();
            const bool complete = name.find('.') == std::string::npos;
            if (*suffix == '\0'
                    ? complete
                    : name.size() > std::strlen(suffix) && name.substr(name.size() - std::strlen(suffix)) == suffix) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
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

    EXPECT_EQ(run.report["succeeded"].number, kControllers);
    EXPECT_EQ(run.report["failed"].number, 0);
    ASSERT_EQ(run.report["controllers"].items.size(), static_cast<size_t>(kControllers));
    // The document's shape is what a plant's own tools read: these keys and no others.
    const auto keys = [](const JsonValue& object) {
        std::set<std::string> names;
        for (const auto& [key, value] : object.members) names.insert(key);
        return names;
    };
    EXPECT_EQ(keys(run.report), (std::set<std::string>{"controllers", "succeeded", "failed"}));
    const std::set<std::string> entryKeys{"name",   "address", "port",  "status",  "reason",
                                          "folder", "files",   "bytes", "seconds", "changed"};
    for (int i = 0; i < kControllers; ++i) {
        const std::string name = "cell" + std::to_string(i + 1);
        const JsonValue& entry = run.report["controllers"][static_cast<size_t>(i)];
        EXPECT_EQ(keys(entry), entryKeys);
        EXPECT_EQ(entry["name"].text, name);
        EXPECT_EQ(entry["address"].text, "127.0.0.1");
        EXPECT_EQ(entry["port"].number, sim.PortOf(static_cast<size_t>(i)));
        EXPECT_EQ(entry["status"].text, "ok");
        EXPECT_TRUE(entry["reason"].IsNull());
        EXPECT_EQ(entry["files"].number, 1);
        EXPECT_EQ(entry["bytes"].number, static_cast<double>(programs[name].size()));
        EXPECT_TRUE(entry["changed"].IsNull()) << "a first backup is neither changed nor unchanged";
        EXPECT_GT(entry["seconds"].number, 0);

        const std::vector<std::string> backups = backup.Backups(name);
        ASSERT_EQ(backups.size(), 1u) << name;
        const fs::path folder = backup.Out() / name / backups.front();
        EXPECT_EQ(entry["folder"].text, folder.string());
        EXPECT_EQ(ReadWhole(folder / "backup.as"), programs[name]) << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << name;
    }
    EXPECT_NE(run.output.find("Summary: 20 controllers, 20 succeeded, 0 failed; 0 changed, 0 unchanged, "
                              "20 first backups"),
              std::string::npos)
        << run.output;
    // Nothing beside the controllers' folders.
    EXPECT_EQ(std::distance(fs::directory_iterator(backup.Out()), fs::directory_iterator()), kControllers);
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
    EXPECT_EQ(run.report["succeeded"].number, 3);
    EXPECT_EQ(run.report["failed"].number, 5);

    for (size_t i = 0; i < good.Count(); ++i) {
        const std::string name = "good" + std::to_string(i);
        EXPECT_EQ(run.Entry(name)["status"].text, "ok") << run.output;
        const std::vector<std::string> backups = backup.Backups(name);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(ReadWhole(backup.Out() / name / backups.front() / "backup.as"), ProgramText(20000, name));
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
        const JsonValue& entry = run.Entry(failure.name);
        EXPECT_EQ(entry["status"].text, "failed") << failure.name;
        EXPECT_NE(entry["reason"].text.find(failure.reason), std::string::npos)
            << failure.name << ": " << entry["reason"].text;
        EXPECT_NE(run.output.find(std::string(failure.name) + " (127.0.0.1:"), std::string::npos) << run.output;
        EXPECT_TRUE(entry["changed"].IsNull());
        EXPECT_TRUE(backup.Backups(failure.name).empty()) << failure.name << " has a backup that looks complete";
        EXPECT_TRUE(backup.Backups(failure.name, ".partial").empty()) << failure.name;
        if (failure.leavesFailedFolder) {
            const std::vector<std::string> failed = backup.Backups(failure.name, ".failed");
            ASSERT_EQ(failed.size(), 1u) << failure.name;
            EXPECT_EQ(entry["folder"].text, (backup.Out() / failure.name / failed.front()).string());
            // A save cut off is kept under the name of its part, never the file's.
            EXPECT_FALSE(fs::exists(backup.Out() / failure.name / failed.front() / "backup.as")) << failure.name;
            EXPECT_EQ(ReadWhole(backup.Out() / failure.name / failed.front() / "backup.as.part"),
                      ProgramText(20000, "other").substr(0, 5000));
        } else {
            EXPECT_FALSE(fs::exists(backup.Out() / failure.name)) << failure.name << " left a folder";
            EXPECT_TRUE(entry["folder"].IsNull());
        }
    }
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
    const JsonValue& entry = run.Entry("half");
    EXPECT_EQ(entry["status"].text, "failed");
    EXPECT_NE(entry["reason"].text.find("backup.as"), std::string::npos) << entry["reason"].text;
    EXPECT_TRUE(backup.Backups("half").empty()) << "a part of a file in a folder that looks complete";
    const std::vector<std::string> failed = backup.Backups("half", ".failed");
    ASSERT_EQ(failed.size(), 1u) << run.output;
    EXPECT_FALSE(fs::exists(backup.Out() / "half" / failed.front() / "backup.as"));
    EXPECT_EQ(ReadWhole(backup.Out() / "half" / failed.front() / "backup.as.part"), "PROGRAM half\r\n");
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
        const JsonValue& entry = second.Entry("cell" + std::to_string(i));
        ASSERT_EQ(entry["changed"].kind, JsonValue::Kind::Bool) << i;
        EXPECT_EQ(entry["changed"].boolean, i == 2) << i;
    }
    EXPECT_NE(second.output.find("1 changed, 3 unchanged, 0 first backups"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Changed since the previous backup:\n  cell2 (127.0.0.1:"), std::string::npos)
        << second.output;
    EXPECT_EQ(backup.Backups("cell2").size(), 2u);
    EXPECT_EQ(ReadWhole(backup.Out() / "cell2" / backup.Backups("cell2").back() / "backup.as"), changed);
}

// --keep 2 after three runs (within the same second or not): the two
// newest backups of each controller are left.
TEST(BackupToolTest, KeepTwoAfterThreeRuns) {
    SimProcess sim(SimBinary(), {}, true, 2);
    std::vector<std::string> arguments;
    for (size_t i = 0; i < sim.Count(); ++i) {
        std::ofstream(sim.StoreOf(i) / "backup.as", std::ios::binary) << ProgramText(3000, "k" + std::to_string(i));
        arguments.insert(arguments.end(), {"--host", Host(sim.PortOf(i), "cell" + std::to_string(i))});
    }
    BackupRun backup;
    arguments.insert(arguments.end(), {"--out", backup.Out().string(), "--keep", "2", "--timeout", "60"});
    std::vector<RunResult> runs;
    for (int round = 0; round < 3; ++round) {
        runs.push_back(backup.Start(arguments));
        ASSERT_EQ(runs.back().status, 0) << runs.back().output;
    }
    for (size_t i = 0; i < sim.Count(); ++i) {
        const std::string name = "cell" + std::to_string(i);
        std::set<std::string> expected;
        for (int round = 1; round < 3; ++round) {
            expected.insert(fs::path(runs[static_cast<size_t>(round)].Entry(name)["folder"].text).filename());
        }
        const std::vector<std::string> left = backup.Backups(name);
        EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), expected) << name;
        EXPECT_FALSE(fs::exists(runs[0].Entry(name)["folder"].text)) << "the oldest backup is still there";
        // The two backups and the file that names the folder's controller; nothing else.
        EXPECT_EQ(std::distance(fs::directory_iterator(backup.Out() / name), fs::directory_iterator()), 3);
        EXPECT_EQ(ReadWhole(backup.Out() / name / ".controller"), "127.0.0.1:" + std::to_string(sim.PortOf(i)) + "\n");
    }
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
    ASSERT_EQ(run.report["controllers"].items.size(), 3u);
    const char* folders[] = {"cellA", "127.0.0.2", "line3"};
    for (int i = 0; i < 3; ++i) {
        const JsonValue& entry = run.report["controllers"][static_cast<size_t>(i)];
        EXPECT_EQ(entry["address"].text, "127.0.0." + std::to_string(i + 1));
        EXPECT_EQ(entry["port"].number, first.Port());
        const std::vector<std::string> backups = backup.Backups(folders[i]);
        ASSERT_EQ(backups.size(), 1u) << folders[i] << "\n" << run.output;
        EXPECT_EQ(ReadWhole(backup.Out() / folders[i] / backups.front() / "backup.as"),
                  ProgramText(5000, "ini" + std::to_string(i)));
    }
    EXPECT_TRUE(run.report["controllers"][1]["name"].IsNull());
    EXPECT_EQ(run.report["controllers"][0]["name"].text, "cellA");
    EXPECT_EQ(ReadWhole(ini), settings) << "the settings file is read, never written";
}

// Bad arguments: a clear message and the usage on stderr, exit 2, and no
// out folder made.
TEST(BackupToolTest, BadArgumentsAreRefused) {
    BackupRun backup;
    const std::string out = backup.Out().string();
    const fs::path emptyIni = backup.Work() / "empty.INI";
    std::ofstream(emptyIni) << "[Settings]\r\nPortNo=23\r\n";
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
         "is too long: with the folder of nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn the line takes 97 of the 78"},
        {{"--out", out, "--host", "127.0.0.1:1", "--prompt", "robot>"}, "--prompt \"robot>\": one printable character"},
        {{"--out", out, "--ini", (backup.Work() / "missing.INI").string()}, "cannot read"},
        {{"--out", out, "--ini", emptyIni.string()}, "lists no controller"},
        {{"--out", out, "--ini", backup.Work().string()}, "cannot read " + backup.Work().string() + ": Is a directory"},
        {{"--out", out, "--host", "127.0.0.1:1", "--json", (backup.Work() / "missing" / "r.json").string()},
         "--json " + (backup.Work() / "missing" / "r.json").string() + ": no folder " +
             (backup.Work() / "missing").string()},
        {{"--out", out, "--host", "127.0.0.1:1", "--json", backup.Work().string()},
         "--json " + backup.Work().string() + " is a folder"},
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

// The entries of the reports of a run by their names, for the tables below.
const JsonValue* FindEntry(const RunResult& run, const std::string& name) {
    for (const JsonValue& entry : run.report["controllers"].items) {
        if (!entry["name"].IsNull() && entry["name"].text == name) return &entry;
    }
    return nullptr;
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
        const JsonValue& entry = run.Entry("hostile");
        EXPECT_EQ(entry["status"].text, "failed");
        EXPECT_NE(entry["reason"].text.find(c.reason), std::string::npos) << entry["reason"].text;
        EXPECT_TRUE(entry["folder"].IsNull());
        EXPECT_FALSE(fs::exists(backup.Out() / "hostile")) << "the capped save left its part";
        for (size_t i = 0; i < good.Count(); ++i) {
            const std::string name = "good" + std::to_string(i);
            EXPECT_EQ(run.Entry(name)["status"].text, "ok") << run.output;
            const std::vector<std::string> backups = backup.Backups(name);
            ASSERT_EQ(backups.size(), 1u) << name;
            EXPECT_EQ(ReadWhole(backup.Out() / name / backups.front() / "backup.as"), ProgramText(20000, name));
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
    EXPECT_NE(run.Entry("hostile")["reason"].text.find("the disk is full"), std::string::npos)
        << run.Entry("hostile")["reason"].text;
    EXPECT_FALSE(fs::exists(disk / "out" / "hostile"));
    for (size_t i = 0; i < good.Count(); ++i) {
        EXPECT_EQ(run.Entry("good" + std::to_string(i))["status"].text, "ok") << run.output;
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
        const JsonValue& entry = run.Entry("paced");
        if (c.ok) {
            const std::vector<std::string> backups = backup.Backups("paced");
            ASSERT_EQ(backups.size(), 1u);
            EXPECT_EQ(ReadWhole(backup.Out() / "paced" / backups.front() / "backup.as"), ProgramText(9000, "paced"));
        } else {
            EXPECT_NE(entry["reason"].text.find(c.reason), std::string::npos) << entry["reason"].text;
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
    EXPECT_NE(run.Entry("room")["reason"].text.find("not enough free space: "), std::string::npos)
        << run.Entry("room")["reason"].text;
    EXPECT_NE(run.Entry("room")["reason"].text.find(" 1152921504606846976 needed"), std::string::npos);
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
    ASSERT_EQ(backup.Backups(folder).size(), 1u) << once.output;
    EXPECT_EQ(ReadWhole(backup.Out() / folder / backup.Backups(folder).front() / "backup.as"),
              ProgramText(4000, "first"));
    // The controller saw an ASCII folder only.
    const std::string log = first.Log();
    EXPECT_EQ(std::find_if(log.begin(), log.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
              log.end())
        << log;

    writeIni(true);
    const RunResult twice = backup.Start({"--ini", ini.string(), "--out", backup.Out().string()});
    ASSERT_EQ(twice.status, 0) << twice.output;
    EXPECT_EQ(backup.Backups(folder).size(), 2u) << "the first controller's folder changed hands";
    const JsonValue* firstEntry = FindEntry(twice, folder);
    ASSERT_NE(firstEntry, nullptr) << twice.output;
    EXPECT_FALSE((*firstEntry)["changed"].IsNull()) << "reported as a first backup";
    const std::string secondFolder = folder + "-127.0.0.2";
    ASSERT_EQ(backup.Backups(secondFolder).size(), 1u) << twice.output;
    EXPECT_EQ(ReadWhole(backup.Out() / secondFolder / backup.Backups(secondFolder).front() / "backup.as"),
              ProgramText(4000, "second"));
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
    EXPECT_EQ(run.Entry("good")["status"].text, "ok") << run.output;
    for (const Case& c : cases) {
        const JsonValue* entry = FindEntry(run, c.name);
        ASSERT_NE(entry, nullptr) << c.name << "\n" << run.output;
        EXPECT_EQ((*entry)["status"].text, "failed");
        EXPECT_NE((*entry)["reason"].text.find(c.reason), std::string::npos)
            << c.name << ": " << (*entry)["reason"].text;
        EXPECT_EQ((*entry)["reason"].text.find("connection refused"), std::string::npos);
    }

    // A PortNo outside 1 to 65535 fails every entry with that reason, and is no bad argument.
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << "[Settings]\r\nPortNo=70000\r\nIPAddress(0)=127.0.0.1\r\nIPName(0)=good\r\n";
    const RunResult badPort = backup.Start({"--ini", ini.string(), "--out", backup.Out().string()});
    ASSERT_EQ(badPort.status, 1) << badPort.output;
    EXPECT_NE(badPort.Entry("good")["reason"].text.find("the port 70000 (PortNo) is outside 1 to 65535"),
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
        EXPECT_EQ(backup.Backups("fd" + std::to_string(i)).size(), 1u) << i;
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
    const std::string reason = run.Entry("deaf")["reason"].text;
    EXPECT_NE(reason.find("the controller stopped reading what the terminal sent"), std::string::npos) << reason;
}

}  // namespace
}  // namespace vosta::test
