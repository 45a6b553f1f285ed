// The simulated controller as the terminal meets it: the real binary on an
// ephemeral loopback port, driven by a plain TCP client that plays the
// terminal's side byte for byte.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "support/TransferPackets.h"

namespace vosta::test {
namespace {

constexpr char kEnq = 0x05;
constexpr char kStx = 0x02;
constexpr char kEtb = 0x17;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1A;

// A packet the controller sent: its command and data.
struct ControllerPacket {
    char command = 0;
    std::string data;
};

// One controller packet, which must start right here: ENQ STX command data ETB.
ControllerPacket ReadPacket(LoopbackClient& client) {
    const std::string bytes = client.ReadUntil(std::string(1, kEtb));
    if (bytes.size() < 4 || bytes[0] != kEnq || bytes[1] != kStx) {
        ADD_FAILURE() << "not a packet: \"" << Escaped(bytes) << "\"";
        return {};
    }
    return {bytes[2], bytes.substr(3, bytes.size() - 4)};
}

// Plain text of a few kilobytes, or of the given size.
std::string TextOfSize(size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "  GO point" + std::to_string(line) + "\r\n";
    }
    text.resize(size);
    return text;
}

class ControllerSimTest : public ::testing::Test {
protected:
    // A connected client that has read the banner up to the prompt.
    LoopbackClient& Connect() {
        client_ = std::make_unique<LoopbackClient>(sim_.Port());
        banner_ = client_->ReadUntil(">");
        return *client_;
    }

    // Types a line the way the terminal sends an intercepted file command:
    // the typed line, CAN, the rewritten line, CR LF; then reads the echo
    // away up to its LF and checks it.
    void TypeFileCommand(LoopbackClient& client, const std::string& typed, const std::string& rewritten) {
        client.Send(typed + kCan + rewritten + "\r\n");
        EXPECT_EQ(Escaped(client.ReadUntil("\n")), Escaped(typed + rewritten + "\r\n"));
    }

    SimProcess sim_{SimBinary()};
    std::unique_ptr<LoopbackClient> client_;
    std::string banner_;
};

TEST_F(ControllerSimTest, AnswersTheTerminalTypeOfferAndLogsTheType) {
    LoopbackClient& client = Connect();
    client.Send("\xff\xfb\x18");  // IAC WILL TERMINAL-TYPE
    EXPECT_EQ(Escaped(client.ReadExactly(9)), Escaped("\xff\xfd\x18\xff\xfa\x18\x01\xff\xf0"));

    client.Send(std::string("\xff\xfa\x18\x00VT100\xff\xf0", 11));
    // An empty line behind it: once its prompt is back, the type was taken.
    client.Send("\r\n");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "\\x0d\\x0a>");
    EXPECT_NE(sim_.Log().find("terminal type VT100"), std::string::npos) << sim_.Log();
}

TEST_F(ControllerSimTest, BannerEndsWithThePromptAtColumnZero) {
    Connect();
    EXPECT_NE(banner_.find("Simulated robot controller"), std::string::npos) << Escaped(banner_);
    ASSERT_GE(banner_.size(), 3u);
    EXPECT_EQ(banner_.substr(banner_.size() - 3), "\r\n>");
}

// What the terminal's exit probe relies on: an idle controller answers a
// line end with CR LF ">" and nothing before it.
TEST_F(ControllerSimTest, EmptyLineIsAnsweredWithCrLfPrompt) {
    LoopbackClient& client = Connect();
    const std::vector<std::string> lineEnds = {"\r\n", "\r", std::string("\r\0", 2), "\n", "  \r\n"};
    for (const std::string& lineEnd : lineEnds) {
        client.Send(lineEnd);
        const std::string expected = lineEnd == "  \r\n" ? "  \r\n>" : "\r\n>";
        EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped(expected)) << Escaped(lineEnd);
    }

    // CR and LF arriving apart, as the probe sends them byte by byte: the LF
    // still belongs to the CR and runs no second, empty line.
    client.Send("\r");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "\\x0d\\x0a>");
    client.Send("\n");
    client.Send("xyz\r\n");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped("xyz\r\nError: unknown command: xyz\r\n>"));
}

TEST_F(ControllerSimTest, EchoesTypedBytesAndEditsTheLine) {
    struct Case {
        const char* what;
        std::string typed;
        std::string echo;  // up to and including the line end's CR LF
    };
    const std::vector<Case> cases = {
        {"plain", "dir\r\n", "dir\r\n"},
        {"BS erases", "dxx\b\bir\r\n", "dxx\b \b\b \bir\r\n"},
        {"DEL erases", "dx\x7fir\r\n", "dx\b \bir\r\n"},
        {"BS on an empty line", "\b\bdir\r\n", "dir\r\n"},
        {"CAN discards the line", std::string("zzz") + kCan + "dir\r\n", "zzzdir\r\n"},
        {"Telnet command inside the line", "d\xff\xf1ir\r\n", "dir\r\n"},
        {"IAC DO inside the line",
         "di\xff\xfd"
         "Ar\r\n",
         "dir\r\n"},
        {"subnegotiation inside the line",
         "d\xff\xfa"
         "AB\xff\xff"
         "C\xff\xf0ir\r\n",
         "dir\r\n"},
        {"control bytes neither echoed nor collected", "d\x05i\x14r\r\n", "dir\r\n"},
    };
    LoopbackClient& client = Connect();
    for (const Case& c : cases) {
        client.Send(c.typed);
        std::string echo = client.ReadUntil("\r\n");
        // A refused IAC DO is answered with IAC WONT before the echo goes on.
        if (const size_t at = echo.find("\xff\xfc"
                                        "A");
            at != std::string::npos)
            echo.erase(at, 3);
        EXPECT_EQ(Escaped(echo), Escaped(c.echo)) << c.what;
        const std::string listing = client.ReadUntil(">");
        EXPECT_NE(listing.find("prog1.as"), std::string::npos) << c.what << ": " << Escaped(listing);
    }
}

TEST_F(ControllerSimTest, DirListsProgramsWithTheirSizes) {
    sim_.WriteProgram("extra.pg", TextOfSize(1234));
    LoopbackClient& client = Connect();
    client.Send("dir\r\n");
    client.ReadUntil("\r\n");
    const std::string listing = client.ReadUntil(">");
    for (const char* name : {"prog1.as", "prog2.as", "extra.pg"}) {
        const std::string size = std::to_string(sim_.ReadProgram(name).size());
        const size_t row = listing.find(name);
        ASSERT_NE(row, std::string::npos) << Escaped(listing);
        const std::string line = listing.substr(row, listing.find("\r\n", row) - row);
        EXPECT_EQ(line.substr(line.size() - size.size()), size) << line;
    }
    EXPECT_GT(sim_.ReadProgram("prog1.as").size(), 2000u);  // the samples are a few KB
}

TEST_F(ControllerSimTest, TypePrintsAProgramWithCrLfAndNoControlBytes) {
    sim_.WriteProgram("t.as",
                      "LINE1\nLINE2\r\nA\x05"
                      "B\x1b[2J");
    LoopbackClient& client = Connect();
    client.Send("type t\r\n");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped("type t\r\nLINE1\r\nLINE2\r\nA.B.[2J\r\n>"));
}

TEST(ControllerSimSave, SendsTheStoredProgramInBlocksOfTheChosenSize) {
    struct Case {
        size_t block;
        size_t size;
    };
    for (const Case c : {Case{256, 3000}, Case{100, 1000}, Case{7, 50}, Case{4000, 9000}, Case{256, 0}}) {
        SCOPED_TRACE("block " + std::to_string(c.block) + ", size " + std::to_string(c.size));
        SimProcess sim(SimBinary(), {"--block", std::to_string(c.block)});
        const std::string program = TextOfSize(c.size);
        sim.WriteProgram("t.as", program);
        LoopbackClient client(sim.Port());
        client.ReadUntil(">");

        client.Send(std::string("save C:\\robot\\t") + kCan + "save t\r\n");
        EXPECT_EQ(Escaped(client.ReadUntil("\n")), Escaped("save C:\\robot\\tsave t\r\n"));
        ControllerPacket packet = ReadPacket(client);
        EXPECT_EQ(packet.command, 'B');
        EXPECT_EQ(packet.data, "t.as");
        client.Send(Answer('B', 0));

        std::string received;
        std::vector<size_t> sizes;
        while ((packet = ReadPacket(client)).command == 'D') {
            received += packet.data;
            sizes.push_back(packet.data.size());
        }
        EXPECT_EQ(packet.command, 'E');
        EXPECT_EQ(packet.data, "");
        EXPECT_EQ(received, program);
        for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_EQ(sizes[i], c.block) << "block " << i;
        EXPECT_EQ(sizes.size(), (c.size + c.block - 1) / c.block);

        client.Send(Answer('E', 0));
        EXPECT_EQ(client.ReadUntil(">"), "Saved t.as, " + std::to_string(c.size) + " bytes\r\n>");
    }
}

TEST_F(ControllerSimTest, SaveReportsTheTerminalsFailureCode) {
    LoopbackClient& client = Connect();

    // The terminal could not create the file: no data follows.
    TypeFileCommand(client, "sa C:\\nowhere\\prog1", "sa prog1");
    EXPECT_EQ(ReadPacket(client).command, 'B');
    client.Send(Answer('B', -1046));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "Save failed: -1046\\x0d\\x0a>");

    // A write failed: the "D" is answered, and the close repeats the code.
    TypeFileCommand(client, "save prog2", "save prog2");
    EXPECT_EQ(ReadPacket(client).command, 'B');
    client.Send(Answer('B', 0));
    EXPECT_EQ(ReadPacket(client).command, 'D');
    client.Send(Answer('D', -1072));
    ControllerPacket packet;
    while ((packet = ReadPacket(client)).command == 'D') {
    }
    EXPECT_EQ(packet.command, 'E');
    client.Send(Answer('E', -1072));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "Save failed: -1072\\x0d\\x0a>");

    // The close failed.
    TypeFileCommand(client, "save prog1", "save prog1");
    EXPECT_EQ(ReadPacket(client).command, 'B');
    client.Send(Answer('B', 0));
    while ((packet = ReadPacket(client)).command == 'D') {
    }
    client.Send(Answer('E', -1088));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "Save failed: -1088\\x0d\\x0a>");

    // The console works on afterwards.
    client.Send("\r\n");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "\\x0d\\x0a>");
}

TEST_F(ControllerSimTest, LoadStoresTheServedBlocksInPlaceOfTheOldProgram) {
    const std::vector<std::string> blocks = {"PROGRAM new\r\n", "", "  GO \x82\xa0\xff\x05 home\r\n",
                                             "END PROGRAM\r\n"};
    std::string expected;
    for (const std::string& b : blocks) expected += b;
    ASSERT_LT(expected.size(), sim_.ReadProgram("prog1.as").size());  // replaced, not overwritten

    LoopbackClient& client = Connect();
    TypeFileCommand(client, "lo C:\\robot\\prog1", "lo prog1");
    ControllerPacket packet = ReadPacket(client);
    EXPECT_EQ(packet.command, 'A');
    EXPECT_EQ(packet.data, "prog1.as");
    client.Send(Answer('A', 0));
    for (const std::string& b : blocks) {
        packet = ReadPacket(client);
        EXPECT_EQ(packet.command, 'C');
        EXPECT_EQ(packet.data, "");
        client.Send(Answer('C', 0, b));
    }
    EXPECT_EQ(ReadPacket(client).command, 'C');
    client.Send(Answer('C', 0, std::string(1, kSub)));
    EXPECT_EQ(ReadPacket(client).command, 'E');
    client.Send(Answer('E', 0));

    EXPECT_EQ(client.ReadUntil(">"), "Loaded prog1.as, " + std::to_string(expected.size()) + " bytes\r\n>");
    EXPECT_EQ(Escaped(sim_.ReadProgram("prog1.as")), Escaped(expected));
}

TEST_F(ControllerSimTest, FailedLoadLeavesTheStoreAlone) {
    const std::string before = sim_.ReadProgram("prog2.as");
    LoopbackClient& client = Connect();

    // No such file on the PC.
    TypeFileCommand(client, "load missing", "load missing");
    EXPECT_EQ(ReadPacket(client).data, "missing.as");
    client.Send(Answer('A', -1046));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "Load failed: -1046\\x0d\\x0a>");
    EXPECT_FALSE(std::filesystem::exists(sim_.Store() / "missing.as"));

    // A read error after a first block: the terminal's file is still closed.
    TypeFileCommand(client, "load prog2", "load prog2");
    EXPECT_EQ(ReadPacket(client).command, 'A');
    client.Send(Answer('A', 0));
    EXPECT_EQ(ReadPacket(client).command, 'C');
    client.Send(Answer('C', 0, "partial\r\n"));
    EXPECT_EQ(ReadPacket(client).command, 'C');
    client.Send(Answer('C', -1086));
    EXPECT_EQ(ReadPacket(client).command, 'E');
    client.Send(Answer('E', 0));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "Load failed: -1086\\x0d\\x0a>");
    EXPECT_EQ(sim_.ReadProgram("prog2.as"), before);
}

TEST(ControllerSimDisconnect, TerminalLostMidTransferEndsOnlyThatSession) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> answers;  // sent before the client vanishes
        char lastPacket;                   // the packet read just before closing
    };
    const std::vector<Case> cases = {
        {"save, before the answer to B", "save prog1\r\n", {}, 'B'},
        {"save, during the data", "save prog2\r\n", {Answer('B', 0)}, 'D'},
        {"load, at the first C", "load prog1\r\n", {Answer('A', 0)}, 'C'},
        {"load, after a block", "load prog1\r\n", {Answer('A', 0), Answer('C', 0, "x")}, 'C'},
    };
    SimProcess sim(SimBinary(), {"--block", "64"});
    const std::string prog1 = sim.ReadProgram("prog1.as");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            LoopbackClient client(sim.Port());
            client.ReadUntil(">");
            client.Send(c.line);
            client.ReadUntil("\n");
            ReadPacket(client);
            for (const std::string& answer : c.answers) {
                client.Send(answer);
                EXPECT_EQ(ReadPacket(client).command, c.lastPacket);
            }
        }
        // The next terminal gets a fresh console.
        LoopbackClient next(sim.Port());
        EXPECT_NE(next.ReadUntil(">").find("Simulated robot controller"), std::string::npos);
        next.Send("\r\n");
        EXPECT_EQ(Escaped(next.ReadUntil(">")), "\\x0d\\x0a>");
    }
    EXPECT_EQ(sim.ReadProgram("prog1.as"), prog1);
    EXPECT_NE(sim.Log().find("session ended: terminal closed the connection"), std::string::npos);
}

TEST_F(ControllerSimTest, CommandWordsAndTheirAbbreviations) {
    struct Case {
        std::string line;
        char packet;           // the transfer it starts, or 0
        std::string response;  // otherwise: what comes after the echo, up to the prompt
    };
    const std::string refused = "No disk drive is connected to this controller.\r\n>";
    const std::vector<Case> cases = {
        {"sa prog1", 'B', ""},
        {"SAVE prog1", 'B', ""},
        {"save/a prog1", 'B', ""},
        {"vsave prog1", 'B', ""},
        {"vsavep prog1", 'B', ""},
        {"vsavecal prog1", 'B', ""},
        {"zbsave prog1,1,2", 'B', ""},
        {"save prog1.as=main sub", 'B', ""},
        {"save prog1 =main", 'B', ""},
        {"lo prog1", 'A', ""},
        {"vload prog1", 'A', ""},
        {"vloadpro prog1", 'A', ""},
        {"zbload prog1", 'A', ""},
        {"fdi", 0, refused},
        {"fdirectory", 0, refused},
        {"fdel C:\\a\\b", 0, refused},
        {"format a:", 0, refused},
        {"s prog1", 0, "Error: unknown command: s\r\n>"},
        {"saves prog1", 0, "Error: unknown command: saves\r\n>"},
        {"vsav prog1", 0, "Error: unknown command: vsav\r\n>"},
        {"fde x", 0, "Error: unknown command: fde\r\n>"},
        {"forma", 0, "Error: unknown command: forma\r\n>"},
        {"typ prog1", 0, "Error: unknown command: typ\r\n>"},
        {"xyzzy 12", 0, "Error: unknown command: xyzzy\r\n>"},
        {"save", 0, "Error: no program name given.\r\n>"},
        {"load /x", 0, "Error: no program name given.\r\n>"},
    };
    LoopbackClient& client = Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        client.Send(c.line + "\r\n");
        EXPECT_EQ(client.ReadUntil("\n"), c.line + "\r\n");
        if (c.packet == 0) {
            EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped(c.response));
            continue;
        }
        const ControllerPacket packet = ReadPacket(client);
        EXPECT_EQ(packet.command, c.packet);
        EXPECT_EQ(packet.data, "prog1.as");
        client.Send(Answer(c.packet, -1046));
        EXPECT_NE(client.ReadUntil(">").find("failed: -1046"), std::string::npos);
    }
}

TEST_F(ControllerSimTest, NamesThatWouldLeaveTheStoreAreRefused) {
    // sim.log lies in the folder above the store: a name that climbs out
    // would reach it.
    const std::vector<std::string> lines = {
        "save ../sim.log", "type ../sim.log", "load ../x", "load a/b",   "save ..",
        "load ..",         "load .hidden",    "load a\\b", "type ..\\x", "save x..y",
    };
    LoopbackClient& client = Connect();
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        client.Send(line + "\r\n");
        client.ReadUntil("\n");
        const std::string response = client.ReadUntil(">");
        EXPECT_EQ(response.find(kEnq), std::string::npos) << Escaped(response);
        EXPECT_EQ(response.rfind("Error: not a program name: ", 0), 0u) << Escaped(response);
    }
    EXPECT_FALSE(std::filesystem::exists(sim_.Store().parent_path() / "x.as"));
    EXPECT_FALSE(std::filesystem::exists(sim_.Store().parent_path() / "x"));
}

// A folder where a program would be: type, save and load each answer with an
// error line and the prompt, and the session goes on.
TEST_F(ControllerSimTest, AFolderInPlaceOfAProgramIsAnsweredWithAnError) {
    std::filesystem::create_directory(sim_.Store() / "shelf.as");
    LoopbackClient& client = Connect();

    client.Send("type shelf\r\n");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped("type shelf\r\nError: cannot read shelf.as\r\n>"));

    TypeFileCommand(client, "sa shelf", "sa shelf");
    EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped("Save failed: cannot read shelf.as\r\n>"));

    TypeFileCommand(client, "lo shelf", "lo shelf");
    EXPECT_EQ(ReadPacket(client).data, "shelf.as");
    client.Send(Answer('A', 0));
    EXPECT_EQ(ReadPacket(client).command, 'C');
    client.Send(Answer('C', 0, std::string(1, kSub)));
    EXPECT_EQ(ReadPacket(client).command, 'E');
    client.Send(Answer('E', 0));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), Escaped("Load failed: cannot store shelf.as\r\n>"));
    EXPECT_TRUE(std::filesystem::is_directory(sim_.Store() / "shelf.as"));

    client.Send("type prog1\r\n");
    EXPECT_NE(client.ReadUntil(">").find("END PROGRAM"), std::string::npos);
}

// Bad options: the first line says what is wrong, the simulator exits, and
// the temporary store it would have made (in TMPDIR) is not left behind.
TEST(ControllerSimCommandLine, BadOptionsSayWhatIsWrongAndLeaveNoTemporaryStore) {
    struct Case {
        std::string arguments;
        int status;
        std::string firstLine;  // its beginning, or with "\n" the whole line
    };
    const std::vector<Case> cases = {
        {"--bogus", 2, "vosta-controller-sim: unknown option --bogus"},
        {"--port 0 --bogus x", 2, "vosta-controller-sim: unknown option --bogus"},
        {"--port", 2, "vosta-controller-sim: missing value after --port"},
        {"--port 65536", 2, "vosta-controller-sim: bad port 65536"},
        {"--block 4001", 2, "vosta-controller-sim: bad block size 4001"},
        // Each option only as written in full, and nothing but options.
        {"--por 0", 2, "vosta-controller-sim: unknown option --por\n"},
        {"--port=0", 2, "vosta-controller-sim: unknown option --port=0\n"},
        {"--port 0 --sample", 2, "vosta-controller-sim: unknown option --sample\n"},
        {"--port 0 --no", 2, "vosta-controller-sim: unknown option --no\n"},
        {"--port 0 --samples=1", 2, "vosta-controller-sim: unknown option --samples=1\n"},
        {"-hx", 2, "vosta-controller-sim: unknown option -hx\n"},
        {"-- --port 0", 2, "vosta-controller-sim: unknown option --\n"},
        {"--port 0 extra", 2, "vosta-controller-sim: unknown option extra\n"},
        {"--save-name", 2, "vosta-controller-sim: missing value after --save-name\n"},
        {"--port x", 2, "vosta-controller-sim: bad port x\n"},
        {"--port -1", 2, "vosta-controller-sim: bad port -1\n"},
        {"--count 1001", 2, "vosta-controller-sim: bad count 1001\n"},
        {"--port 0 --save-error 0", 2, "vosta-controller-sim: bad save error code 0 (a nonzero number)\n"},
        {"--port 0 --close-after 1073741825", 2, "vosta-controller-sim: bad byte count 1073741825\n"},
        {"--port 0 --save-rate 0", 2, "vosta-controller-sim: bad save rate 0\n"},
        {"--port 0 --save-name ''", 2, "vosta-controller-sim: empty save name\n"},
        {"--port 65535 --count 2", 2, "vosta-controller-sim: ports 65535 to 65536 do not all exist\n"},
        {"--port 0 --listen 1.2.3", 2, "vosta-controller-sim: not an IPv4 address: 1.2.3"},
        {"--port 0 --listen localhost", 2, "vosta-controller-sim: not an IPv4 address: localhost"},
        // An IPv4 address of a documentation network, held by no interface here.
        {"--port 0 --listen 192.0.2.1", 1, "vosta-controller-sim: cannot listen on 192.0.2.1 port 0: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        TempDirectory tmp;
        int status = -1;
        // "timeout": a simulator that took the options and listened would not end by itself.
        const std::string output = RunProgram(
            "TMPDIR=" + tmp.Path().string() + " timeout 10 " + SimBinary() + " " + c.arguments + " 2>&1", status);
        EXPECT_EQ(status, c.status) << output;
        EXPECT_EQ(output.rfind(c.firstLine, 0), 0u) << output;
        EXPECT_TRUE(tmp.Names().empty()) << "left behind: " << *tmp.Names().begin();
    }
}

// --load-rate: a controller busy with its own work asks for a load's blocks
// no faster than the rate; the load is stored whole all the same, and a
// rate that is no count of bytes is refused.
TEST(ControllerSimLoadRate, ARatedLoadAsksForEachBlockOnlyOnceTheDataBeforeItHadItsTime) {
    SimProcess sim(SimBinary(), {"--load-rate", "10240"});
    LoopbackClient client(sim.Port());
    client.ReadUntil(">");
    client.Send("load t\r\n");
    client.ReadUntil("\n");
    EXPECT_EQ(ReadPacket(client).command, 'A');
    client.Send(Answer('A', 0));
    const auto started = std::chrono::steady_clock::now();
    std::string expected;
    for (int block = 0; block < 10; ++block) {
        EXPECT_EQ(ReadPacket(client).command, 'C');
        const std::string data = TextOfSize(512);
        client.Send(Answer('C', 0, data));
        expected += data;
    }
    // The request after 10 blocks of 512 bytes comes once 5120 bytes at 10240 a second had their half second.
    EXPECT_EQ(ReadPacket(client).command, 'C');
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    client.Send(Answer('C', 0, std::string(1, kSub)));
    EXPECT_EQ(ReadPacket(client).command, 'E');
    client.Send(Answer('E', 0));
    EXPECT_EQ(client.ReadUntil(">"), "Loaded t.as, 5120 bytes\r\n>");
    EXPECT_EQ(sim.ReadProgram("t.as"), expected);
}

TEST(ControllerSimLoadRate, ARateThatIsNoCountOfBytesIsRefused) {
    for (const char* rate : {"0", "-5", "x"}) {
        SCOPED_TRACE(rate);
        int status = -1;
        const std::string output =
            RunProgram("timeout 10 " + SimBinary() + " --port 0 --load-rate " + rate + " 2>&1", status);
        EXPECT_EQ(status, 2) << output;
        EXPECT_EQ(output.rfind(std::string("vosta-controller-sim: bad load rate ") + rate, 0), 0u) << output;
    }
}

// A controller at work prints on its own; a line end sent meanwhile (the
// terminal's exit probe) does not get the idle answer CR LF ">".
TEST_F(ControllerSimTest, BusyPrintsStepsAndAnswersALineEndOnlyAfterwards) {
    LoopbackClient& client = Connect();
    client.Send("busy 1\r\n");
    client.Send("\r\n");
    const std::string output = client.ReadUntil(">");
    std::string expected = "busy 1\r\n";
    for (int step = 1; step <= 10; ++step) {
        expected += "Operating: step " + std::to_string(step) + " of 10\r\n";
    }
    EXPECT_EQ(Escaped(output), Escaped(expected + "Operation finished.\r\n>"));
    EXPECT_EQ(Escaped(client.ReadUntil(">")), "\\x0d\\x0a>");
}

TEST_F(ControllerSimTest, StopsCleanlyOnSigtermDuringASession) {
    LoopbackClient& client = Connect();
    client.Send("di");
    EXPECT_EQ(client.ReadUntil("di"), "di");
    EXPECT_EQ(sim_.Terminate(), 0) << sim_.Log();
}

}  // namespace
}  // namespace vosta::test
