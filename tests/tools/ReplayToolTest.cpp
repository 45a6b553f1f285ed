// The byte replay as an operator runs it: a real program fed burst files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Gives each test a scratch folder for its burst files, logs and captured stderr. The program runs
// as a child process, so the tests judge it by its exit status, its output and the files it
// leaves.
class ReplayToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        dir_ = fs::temp_directory_path() / ("vosta-replay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string WriteBurst(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the replay starts. Binary mode keeps CR and LF as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Runs the replay; returns stdout and sets status to the exit status.
    std::string Run(const std::string& arguments, int& status) {
        // Stderr goes to "err" in the scratch folder, which each run overwrites, so a test has to
        // read it before its next run. Arguments are joined in unquoted, and blanks separate them.
        return RunProgram(std::string(VOSTA_REPLAY_BIN) + " " + arguments + " 2>" + (dir_ / "err").string(), status);
    }

    fs::path dir_;
};

TEST_F(ReplayToolTest, AnswersTheTerminalTypeRequestAndShowsTheText) {
    const std::string burst = WriteBurst("b1", "\xff\xfa\x18\x01\xff\xf0Hello"s);
    // Starts at -1 so that a status left unset cannot pass for success.
    int status = -1;
    const std::string json = Run(burst, status);
    ASSERT_EQ(status, 0);
    // In hex, the answer is IAC SB, option 24, 0, "VT100", IAC SE.
    EXPECT_NE(json.find("\"sent\": \"fffa18005654313030fff0\""), std::string::npos) << json.substr(0, 200);
    // Position 0 means the output has to begin with this text. The request takes no cell: the
    // cursor stands at column 5, right after "Hello", and the row is filled to 80 with blanks.
    EXPECT_EQ(json.find("{\"cursor\": [0, 5], \"historyLine\": 0, \"rows\": 25, \"vscroll\": [0, 0], \"screen\": [\"" +
                        HexOf("Hello" + std::string(75, ' ')) + "\""),
              0u)
        << json.substr(0, 300);
    EXPECT_NE(json.find("\"boxes\": [], \"beeps\": 0}"), std::string::npos);
}

// Without --dir a save is served in a folder of the replay's own: the answer
// is on the wire, and nothing lands in the working directory.
TEST_F(ReplayToolTest, WithoutADirectoryPacketsAreServedInAFolderOfItsOwn) {
    // Two packets, each ENQ, STX, a letter with its data, and ETB. The literals are split after
    // \x02 because B and E are hex digits and would otherwise be read as part of the escape.
    const std::string burst = WriteBurst("save",
                                         "\x05\x02"
                                         "Breplayed.as\x17"
                                         "\x05\x02"
                                         "E\x17"s);
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    int status = -1;
    // Calls the program directly since it needs a working directory of its own; the program's path
    // therefore has to stay valid after the cd.
    const std::string json =
        RunProgram("cd " + work.string() + " && " + std::string(VOSTA_REPLAY_BIN) + " " + burst, status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(json.find("\"sent\": \"" +
                        HexOf("\x02"
                              "B    0\x17"
                              "\x02"
                              "E    0\x17") +
                        "\""),
              std::string::npos)
        << json.substr(json.find("\"sent\""), 120);
    EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(ReplayToolTest, LongFilesArriveInBurstsOf4096AndTheLogGetsEachLine) {
    // A double-byte character cut by the 4096-byte boundary: its halves arrive
    // in two bursts and still land together.
    std::string bytes(4095, 'z');
    // \x83 is byte 4096, the last of the first burst, and \x41 opens the second.
    bytes += "\x83\x41\r\n";
    const std::string burst = WriteBurst("big", bytes);
    const std::string log = (dir_ / "session.log").string();
    int status = -1;
    const std::string json = Run("--rows 30 --lang 0 --log " + log + " " + burst, status);
    ASSERT_EQ(status, 0);
    // 4095 = 51 * 80 + 15, so 51 lines fill up and the line feed completes the 52nd. With the
    // cursor's line that makes 53 lines, and 53 - 30 visible rows gives the scroll position 23.
    EXPECT_NE(json.find("\"historyLine\": 52"), std::string::npos);
    EXPECT_NE(json.find("\"rows\": 30"), std::string::npos);
    EXPECT_NE(json.find("\"vscroll\": [23, 23]"), std::string::npos);
    std::ifstream in(log, std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each logged line is 80 cells plus CR LF, 82 bytes. The last one starts at 51 * 82 and holds
    // 15 letters, the two-byte character and 63 blanks.
    ASSERT_EQ(logged.size(), 52u * 82u);
    EXPECT_EQ(logged.substr(51 * 82, 82), "zzzzzzzzzzzzzzz\x83\x41" + std::string(63, ' ') + "\r\n");
}

// --lang 0 is Japanese, 1 and no --lang English: a name the transfer refuses
// (-1046) puts its message into the grid in that language.
TEST_F(ReplayToolTest, TheLanguageOptionChoosesTheTextsInTheGrid) {
    const std::string burst = WriteBurst("refused",
                                         "\x05\x02"
                                         "Avostatcp.INI\x17"s);
    const struct {
        std::string options;
        std::string firstRow;
    } cases[] = {
        // VostaTCP)ファイル名として間違っています。
        {"--lang 0 ",
         "VostaTCP)\x83t\x83@\x83\x43\x83\x8b\x96\xbc\x82\xc6\x82\xb5\x82\xc4\x8a\xd4\x88\xe1\x82\xc1\x82\xc4\x82"
         "\xa2\x82\xdc\x82\xb7\x81\x42"},
        {"--lang 1 ", "VostaTCP)Illegal file name."},
        {"", "VostaTCP)Illegal file name."},
    };
    for (const auto& c : cases) {
        int status = -1;
        const std::string json = Run(c.options + burst, status);
        ASSERT_EQ(status, 0) << c.options;
        // The opening bracket ties the match to the first row. Padding counts bytes, not
        // characters: the Japanese text is 9 + 16 * 2 = 41 bytes long and gets 39 blanks.
        const std::string row = "\"screen\": [\"" + HexOf(c.firstRow + std::string(80 - c.firstRow.size(), ' ')) + "\"";
        EXPECT_NE(json.find(row), std::string::npos) << c.options << json.substr(0, 300);
    }
}

TEST_F(ReplayToolTest, BadArgumentsAndUnreadableFilesExitWithStatusTwo) {
    struct Case {
        std::string arguments;
        std::string message;  // what stderr says
    };
    // A folder can often be opened like a file and fails only when read, so it is tried as well as
    // a missing path.
    const fs::path folder = dir_ / "bursts";
    fs::create_directory(folder);
    // The file x is never created: a bad option has to be reported even where x comes first,
    // before any complaint about reading it.
    const Case cases[] = {
        {"--rows 51 x", "vosta-replay: --rows takes a number from 0 to 50\n"},
        {"--lang 2 x", "vosta-replay: --lang takes 0 or 1\n"},
        {"--lang -1 x", "vosta-replay: --lang takes 0 or 1\n"},
        {"--rows", "vosta-replay: --rows needs a value\n"},
        {"--bogus x", "vosta-replay: unknown option --bogus\n"},
        // Each option only as written in full; files and options in any order.
        {"--row 5 x", "vosta-replay: unknown option --row\n"},
        {"--rows=5 x", "vosta-replay: unknown option --rows=5\n"},
        {"--he", "vosta-replay: unknown option --he\n"},
        {"-hx", "vosta-replay: unknown option -hx\n"},
        {"-- x", "vosta-replay: unknown option --\n"},
        {"x --bogus", "vosta-replay: unknown option --bogus\n"},
        {"x --rows 51", "vosta-replay: --rows takes a number from 0 to 50\n"},
        {"--rows -1 x", "vosta-replay: --rows takes a number from 0 to 50\n"},
        {"--rows 5x x", "vosta-replay: --rows takes a number from 0 to 50\n"},
        {"--lang", "vosta-replay: --lang needs a value\n"},
        {"--dir", "vosta-replay: --dir needs a value\n"},
        {"x --log", "vosta-replay: --log needs a value\n"},
        {"--rows 5",
         "vosta-replay: usage: vosta-replay [--rows N] [--lang 0|1] [--dir DIR/] [--log FILE] BURST_FILE...\n"},
        {"", "vosta-replay: usage: vosta-replay "},
        {(dir_ / "missing").string(), "vosta-replay: cannot read " + (dir_ / "missing").string() + "\n"},
        {folder.string(), "vosta-replay: cannot read " + folder.string() + "\n"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string json = Run(c.arguments, status);
        EXPECT_EQ(status, 2) << c.arguments;
        // Nothing may reach stdout on failure, so a caller never takes a partial result for a
        // replay.
        EXPECT_EQ(json, "") << c.arguments;
        std::ifstream in(dir_ / "err", std::ios::binary);
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the start of stderr is compared, which lets the case without arguments give just
        // the beginning of the usage line.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.arguments << ": " << err;
    }
    // A file that cannot be read, found once the serving folder exists: the folder goes too.
    const fs::path temporary = dir_ / "tmp";
    // TMPDIR points the program at an empty folder, so whatever is left in it afterwards can only
    // come from this run.
    fs::create_directories(temporary);
    int status = -1;
    RunProgram("TMPDIR=" + temporary.string() + " " + std::string(VOSTA_REPLAY_BIN) + " " +
                   (dir_ / "missing").string() + " 2>/dev/null",
               status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(fs::is_empty(temporary));
}

}  // namespace
}  // namespace vosta::test
