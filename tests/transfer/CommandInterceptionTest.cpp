// The keyword table, the interception of typed file commands with
// Linux paths, and the wait for the controller's byte. The interception table
// runs twice: against a recording ControllerIo, and through the terminal view
// over a real loopback socket to a controller that echoes and prompts.

#include "transfer/CommandInterception.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/DiskServices.h"
#include "support/ScriptedPeerView.h"
#include "support/TempDirectory.h"
#include "transfer/TransferFile.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

constexpr const char* kHome = "/home/op";
const std::string kCanByte = "\x18";  // CAN: the controller drops the line typed so far
constexpr char kMarker = '#';         // sent after a case, echoed by the controller

// The controller's byte operations, scripted: what is sent is recorded, what
// is received comes from `incoming`, -2 once it has run out.
class ScriptedIo : public ControllerIo {
public:
    void SendByte(int c) override {
        if (connected) sent += static_cast<char>(c & 0xFF);
    }
    int SendBuffer(const uint8_t* data, int length) override {
        sent.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        return length;
    }
    void PauseBetweenReads() override { ++pauses; }
    int pauses = 0;
    int ReceiveByte() override {
        ++receives;
        if (!connected) return -1;
        if (incoming.empty()) return -2;
        const uint8_t b = static_cast<uint8_t>(incoming[0]);
        incoming.erase(0, 1);
        return static_cast<int8_t>(b);
    }
    std::string sent;
    std::string incoming;
    int receives = 0;
    bool connected = true;
};

// A clock that reads `values` in turn and then stays on the last one, or, when
// empty, moves on by one second at every reading.
class ListedClock : public SecondsClock {
public:
    long long Now() override {
        ++readings;
        if (values.empty()) return ++now;
        if (next < values.size()) now = values[next++];
        return now;
    }
    std::vector<long long> values;
    size_t next = 0;
    long long now = 0;
    int readings = 0;
};

// ---- LookupCommand

struct LookupCase {
    const char* word;
    int id;
};

class LookupCommandTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupCommandTest, FindsTheFirstRowThatAcceptsTheWord) {
    EXPECT_EQ(LookupCommand(GetParam().word), GetParam().id) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Abbreviations, LookupCommandTest,
                         ::testing::Values(LookupCase{"sa", 0}, LookupCase{"sav", 0}, LookupCase{"save", 0},
                                           LookupCase{"SAVE", 0}, LookupCase{"SaV", 0}, LookupCase{"s", -1},
                                           LookupCase{"saves", -1}, LookupCase{"vsav", -1}, LookupCase{"vsave", 1},
                                           LookupCase{"vsavep", 2}, LookupCase{"vsavepro", 2}, LookupCase{"vsavec", 3},
                                           LookupCase{"vsavecal", 3}, LookupCase{"zbsav", -1}, LookupCase{"zbsave", 4},
                                           LookupCase{"l", -1}, LookupCase{"lo", 5}, LookupCase{"load", 5},
                                           LookupCase{"vload", 6}, LookupCase{"vloadp", 7}, LookupCase{"vloadc", 8},
                                           LookupCase{"zbload", 9}, LookupCase{"fd", -1}, LookupCase{"fdi", 10},
                                           LookupCase{"fdirectory", 10}, LookupCase{"fdirectoryx", -1},
                                           LookupCase{"fde", -1}, LookupCase{"fdel", 11}, LookupCase{"fdelete", 11},
                                           LookupCase{"forma", -1}, LookupCase{"format", 12}, LookupCase{"zsrv", -1},
                                           LookupCase{"zsrvd", 13}, LookupCase{"zsrvdl", 13},
                                           // Only the part before "/" is the keyword.
                                           LookupCase{"save/a", 0}, LookupCase{"sa/x/y", 0}, LookupCase{"s/a", -1},
                                           LookupCase{"/a", -1}, LookupCase{"", -1}, LookupCase{"sa\x83\x41", -1}),
                         [](const auto& info) { return CaseName(info.index, info.param.word); });

// ---- InterceptCommandLine

struct InterceptCase {
    std::string line;
    std::string sent;  // everything the interception puts on the wire
    std::string directory;
    int result;
};

void PrintTo(const InterceptCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

std::string InterceptCaseName(const ::testing::TestParamInfo<InterceptCase>& info) {
    return CaseName(info.index, info.param.line);
}

const std::string kLongDirectory = "/" + std::string(61, 'd') + "/";  // 63 characters

// The typed lines with Linux paths in place of drive paths (the
// directory stays empty where a drive letter would be added), then the
// Linux rules for options, "~/" and over-wide parts.
const InterceptCase kInterceptCases[] = {
    {"sa /home/op/robot/prog1", kCanByte + "sa prog1\r\n", "/home/op/robot/", 0},
    {"LOAD prog1.as", kCanByte + "LOAD prog1.as\r\n", "", 0},
    {"load", kCanByte + "load\r\n", "", 0},
    {"save/a /x/p.as", kCanByte + "save/a p.as\r\n", "/x/", 0},
    {"zbsave /z/data.dat 1 2", kCanByte + "zbsave data.dat,1,2\r\n", "/z/", 0},
    {"save /z/p.as 1 2", kCanByte + "save p.as 1 2\r\n", "/z/", 0},
    {"save /z/p.as=prog1 prog2", kCanByte + "save p.as =prog1 prog2\r\n", "/z/", 0},
    {"save /x /z/p", kCanByte + "save /x p\r\n", "/z/", 0},
    {"s prog", "", "", -1},
    {"saves prog", "", "", -1},
    {"here", "", "", -1},
    {"          ", "", "", -1},
    {"", "", "", -1},
    {"save /home/op/robot/", "", "", -1},
    {"fdi", "\r\n", "", -110},
    {"fdel /a/b", "\r\n", "", -110},
    {"format a:", "\r\n", "", -110},
    {"fdel one two", "", "", -1},
    {"fdel =x", "", "", -1},
    // Words and paths.
    {"SAVE /Z/P.AS", kCanByte + "SAVE P.AS\r\n", "/Z/", 0},
    {"  sa   robot/prog1  ", kCanByte + "sa prog1\r\n", "robot/", 0},
    {"sa ./prog1", kCanByte + "sa prog1\r\n", "./", 0},
    {"save /a", kCanByte + "save /a\r\n", "", 0},  // only a leading "/": an option
    {"save /x prog", kCanByte + "save /x prog\r\n", "", 0},
    {"save /z/p /a", kCanByte + "save p /a\r\n", "/z/", 0},
    {"save /z/p /y/q", kCanByte + "save p /y/q\r\n", "/z/", 0},  // one file argument; the rest as typed
    {"zbsave /z/d 1 /k 2", kCanByte + "zbsave d,1,/k,2\r\n", "/z/", 0},
    {"sa ~/robot/prog1", kCanByte + "sa prog1\r\n", "/home/op/robot/", 0},
    {"sa ~/prog1", kCanByte + "sa prog1\r\n", "/home/op/", 0},
    {"sa ~prog1", kCanByte + "sa ~prog1\r\n", "", 0},  // "~" alone is a character of the name
    {"sa prog1\nsa /other/x", kCanByte + "sa prog1\r\n", "", 0},
    // Widths: directory 63, name 15, extension 15 with its dot.
    {"sa " + kLongDirectory + "p", kCanByte + "sa p\r\n", kLongDirectory, 0},
    {"sa /" + kLongDirectory + "p", "", "", -1},
    {"sa /d/abcdefghijklmno", kCanByte + "sa abcdefghijklmno\r\n", "/d/", 0},
    {"sa /d/abcdefghijklmnop", "", "", -1},
    {"sa p.abcdefghijklmn", kCanByte + "sa p.abcdefghijklmn\r\n", "", 0},
    {"sa p.abcdefghijklmno", "", "", -1},
    // The 79th and later characters are not looked at.
    {"sa p" + std::string(74, ' ') + "Z", kCanByte + "sa p\r\n", "", 0},
    {"sa " + std::string(75, 'q') + "/p", "", "", -1},
    {"sa " + std::string(200, 'q'), "", "", -1},
};

class InterceptCommandLineTest : public ::testing::TestWithParam<InterceptCase> {};

TEST_P(InterceptCommandLineTest, SendsExactlyTheListedBytes) {
    const InterceptCase& c = GetParam();
    ScriptedIo io;
    io.incoming = "echo\r\n>";
    // The echo comes within the second: the clock stands still for its
    // bytes, then jumps past every limit, so that no wait can go on.
    ListedClock clock;
    clock.values = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    char directory[kTransferDirectorySize];
    std::memset(directory, 'x', sizeof directory);
    EXPECT_EQ(InterceptCommandLine(c.line.c_str(), directory, io, clock, kHome), c.result);
    EXPECT_EQ(io.sent, c.sent);
    EXPECT_STREQ(directory, c.directory.c_str());
    // What was read away: the echo up to LF, or the answer up to ">", or nothing.
    const std::string left = c.result == 0 ? ">" : c.result == -110 ? "" : "echo\r\n>";
    EXPECT_EQ(io.incoming, left);
}

INSTANTIATE_TEST_SUITE_P(Lines, InterceptCommandLineTest, ::testing::ValuesIn(kInterceptCases), InterceptCaseName);

class InterceptOverLoopbackTest : public ::testing::TestWithParam<InterceptCase> {};

TEST_P(InterceptOverLoopbackTest, SendsExactlyTheListedBytesOnTheWire) {
    const InterceptCase& c = GetParam();
    ScriptedPeerView t;
    t.peer.SetAnswer(ScriptedPeer::ControllerEcho());
    ASSERT_TRUE(t.Connect());
    char directory[kTransferDirectorySize];
    EXPECT_EQ(InterceptCommandLine(c.line.c_str(), directory, t.view, t.clock, kHome), c.result);
    EXPECT_STREQ(directory, c.directory.c_str());
    // A marker behind everything the interception sent: once the peer has it,
    // the bytes before it are all the interception will ever have sent, and
    // its echo comes back behind every answer to them.
    t.view.SendByte(kMarker);
    ASSERT_TRUE(t.peer.WaitUntilReceived(std::string(1, kMarker)));
    EXPECT_EQ(t.SentAfterOffer(), c.sent + kMarker);
    // What the interception left unread: the prompt behind the echo it read
    // up to its LF, or nothing; then the marker's echo.
    const std::string unread = c.result == 0 ? ">" : "";
    for (const char expected : unread + kMarker) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int r = t.view.ReceiveByte();
        while (r == -2 && std::chrono::steady_clock::now() < deadline) r = t.view.ReceiveByte();
        EXPECT_EQ(r, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, InterceptOverLoopbackTest, ::testing::ValuesIn(kInterceptCases), InterceptCaseName);

TEST(InterceptCommandLineTest, AHomeDirectoryThatMakesTheDirectoryTooLongIsNotIntercepted) {
    ScriptedIo io;
    ListedClock clock;
    char directory[kTransferDirectorySize];
    // With its "/", the home directory fills the directory text to its last byte.
    const std::string home = "/" + std::string(kTransferDirectorySize - 3, 'h');
    EXPECT_EQ(InterceptCommandLine("sa ~/p", directory, io, clock, home.c_str()), 0);
    EXPECT_EQ(directory, home + "/");
    io.sent.clear();
    EXPECT_EQ(InterceptCommandLine("sa ~/r/p", directory, io, clock, home.c_str()), -1);
    EXPECT_EQ(io.sent, "");
    EXPECT_STREQ(directory, "");
}

// A save typed as "save ~/ロボット/prog1" on a UTF-8 disk: the home directory
// joins the typed path as code page 932 text, and the file and its backup land
// in the UTF-8 folder.
TEST(InterceptCommandLineTest, ASaveIntoAJapaneseFolderUnderHomeLandsInItsUtf8Folder) {
    TempDirectory home;
    const std::string folder = "\xe3\x83\xad\xe3\x83\x9c\xe3\x83\x83\xe3\x83\x88";  // ロボット
    std::filesystem::create_directory(home.Path() / folder);
    home.Write(folder + "/prog1.as", "old");
    const char* saved = std::getenv("HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    const std::optional<std::string> homeText = DiskDirectories().HomeDirectory();
    if (saved) {
        ::setenv("HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    ASSERT_TRUE(homeText);

    ScriptedIo io;
    io.incoming = "\n";  // the controller's echo, read away up to LF
    ListedClock clock;
    char directory[kTransferDirectorySize];
    ASSERT_EQ(
        InterceptCommandLine("save ~/\x83\x8d\x83\x7b\x83\x62\x83\x67/prog1", directory, io, clock, homeText->c_str()),
        0);
    EXPECT_EQ(std::string(directory), home.WithSlash() + "\x83\x8d\x83\x7b\x83\x62\x83\x67/");

    TransferSession session;
    session.direction = TransferDirection::Writing;
    TransferFile file(session, DiskFiles());
    ASSERT_EQ(file.OpenTransferFile("prog1.as", directory, TransferOpenMode::Writing), 0);
    ASSERT_EQ(file.WriteTransferBlock(reinterpret_cast<const uint8_t*>("new"), 3), 0);
    ASSERT_EQ(file.CloseTransferFile(), 0);
    EXPECT_EQ(home.Read(folder + "/prog1.as"), "new");
    EXPECT_EQ(home.Read(folder + "/prog1.Bas"), "old");
}

TEST(InterceptCommandLineTest, HomeDirectoryComesFromTheEnvironmentWhenNotGiven) {
    const char* saved = std::getenv("HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("HOME", "/srv/robot/", 1);
    ScriptedIo io;
    ListedClock clock;
    char directory[kTransferDirectorySize];
    const std::optional<std::string> home = DiskDirectories().HomeDirectory();
    ASSERT_TRUE(home);
    EXPECT_EQ(InterceptCommandLine("load ~/p1.as", directory, io, clock, home->c_str()), 0);
    EXPECT_STREQ(directory, "/srv/robot/");
    if (saved) {
        ::setenv("HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST(InterceptCommandLineTest, AControllerThatAnswersNothingIsGivenUpOnAfterTheWait) {
    ScriptedPeerView t;  // the peer records and never answers
    t.clock.step = 1;    // a clock that moves on a second at every reading
    ASSERT_TRUE(t.Connect());
    char directory[kTransferDirectorySize];
    EXPECT_EQ(InterceptCommandLine("sa /r/p", directory, t.view, t.clock, kHome), 0);
    EXPECT_STREQ(directory, "/r/");
    EXPECT_EQ(t.clock.readings, 4);  // the first reading, then three tries
    EXPECT_EQ(InterceptCommandLine("fdi", directory, t.view, t.clock, kHome), -110);
    EXPECT_EQ(t.clock.readings, 8);
    ASSERT_TRUE(t.peer.WaitUntilReceived(3 + 9));
    EXPECT_EQ(t.SentAfterOffer(), kCanByte + "sa p\r\n\r\n");
}

TEST(InterceptCommandLineTest, AControllerThatHasClosedIsGivenUpOnAfterTheWait) {
    ScriptedPeerView t;
    t.clock.step = 1;
    ASSERT_TRUE(t.Connect());
    t.peer.Close();
    ASSERT_TRUE(t.peer.WaitUntilFlushed());
    // The controller's end of the stream has reached the terminal's socket.
    pollfd end{t.view.socket->Fd(), POLLRDHUP, 0};
    ASSERT_EQ(::poll(&end, 1, ScriptedPeer::kDefaultTimeoutMs), 1);
    char directory[kTransferDirectorySize];
    EXPECT_EQ(InterceptCommandLine("fdi", directory, t.view, t.clock, kHome), -110);
    EXPECT_EQ(t.clock.readings, 4);
}

// ---- WaitForByte

TEST(WaitForByteTest, EndsAtTheWantedByteAndDiscardsTheBytesBeforeIt) {
    ScriptedIo io;
    io.incoming = "abc\ndef";
    ListedClock clock;
    WaitForByte('\n', io, clock);
    EXPECT_EQ(io.incoming, "def");
    EXPECT_EQ(io.receives, 4);
}

TEST(WaitForByteTest, GivesUpOnceMoreThanTwoSecondsSeparateTheReadings) {
    ScriptedIo io;
    ListedClock clock;
    clock.values = {10, 10, 11, 12, 12, 12, 13, 14};
    WaitForByte('>', io, clock);
    // 13 is the first reading more than 2 after 10.
    EXPECT_EQ(clock.readings, 7);
    EXPECT_EQ(io.receives, 6);
}

TEST(WaitForByteTest, BytesOf0x80AndAboveCountAsNoByte) {
    ScriptedIo io;
    io.incoming = "\xC8\xBE\x80\xFF"s;  // -56, -66, -128, -1
    ListedClock clock;
    WaitForByte(0xC8, io, clock);  // never matched: a negative result is no byte
    EXPECT_EQ(io.receives, 3);     // readings 1, 2, 3 after the first
    EXPECT_EQ(io.incoming, "\xFF"s);
}

TEST(WaitForByteTest, NulAndNotConnectedCountAsNoByte) {
    ScriptedIo io;
    io.incoming = "\0\0\0\0>"s;
    ListedClock clock;
    WaitForByte('>', io, clock);
    EXPECT_EQ(io.incoming, "\0>"s);  // given up after three tries

    ScriptedIo idle;
    idle.connected = false;
    ListedClock clock2;
    WaitForByte('>', idle, clock2);
    EXPECT_EQ(idle.receives, 3);
}

TEST(WaitForByteTest, OtherBytesKeepTheWaitGoingPastTheTwoSeconds) {
    ScriptedIo io;
    io.incoming = "abcdefgh>z";
    ListedClock clock;
    clock.values = {0, 0, 1, 1, 2, 3, 3, 4, 4, 4};  // bytes all the way to 4 seconds after the start
    WaitForByte('>', io, clock);
    EXPECT_EQ(io.incoming, "z");
}

// A controller that never stops sending, without the byte: the wait ends
// once the clock has moved on by 5 from its start, however many bytes still
// come; the bytes read until then are discarded.
TEST(WaitForByteTest, AStreamWithoutTheByteIsGivenUpAfterFiveSecondsInAll) {
    struct Case {
        std::vector<long long> clock;
        size_t bytesRead;
    };
    const Case cases[] = {
        {{}, 4},                    // a second per reading: bytes at 1 to 4 seconds
        {{10, 14, 14, 14, 15}, 3},  // 4 seconds after the start goes on, 5 ends
    };
    for (const Case& c : cases) {
        ScriptedIo io;
        io.incoming = std::string(1000, 'a');
        ListedClock clock;
        clock.values = c.clock;
        WaitForByte('\n', io, clock);
        EXPECT_EQ(io.incoming.size(), 1000 - c.bytesRead) << ::testing::PrintToString(c.clock);
        EXPECT_EQ(io.pauses, 0);
    }
}

}  // namespace
}  // namespace vosta::test
