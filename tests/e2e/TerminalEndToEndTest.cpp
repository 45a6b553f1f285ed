// The whole terminal core against the simulated controller: a headless view
// whose socket notifications run on a poll loop, connected over loopback to
// vosta-controller-sim. Keys go in through OnChar, the controller's output
// comes back into the grid, and the transfers land in a temporary folder that
// stands for the PC's disk. Every wait has a deadline, so no test can hang.

#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackTerminal.h"
#include "support/SimProcess.h"
#include "window/Exit.h"

namespace vosta::test {
namespace {

// Long enough for a 1 MB load under the sanitizers; a passing wait ends early.
constexpr int kWaitMs = 60000;

// Program text of the given size: lines of a robot program, CR LF ended.
std::string ProgramText(size_t size, const std::string& label = "point") {
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "  JMOVE " + label + std::to_string(line) + "\r\n";
    }
    text.resize(size);
    return text;
}

// Large byte strings compared without printing them whole.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << at << ": \""
                                         << Escaped(actual.substr(at, 40)) << "\" instead of \""
                                         << Escaped(expected.substr(at, 40)) << "\"";
}

// The loopback terminal, whose folder stands for the PC's disk, beside the
// simulated controller. No file command has named a directory yet.
class SimTerminal : public LoopbackTerminal {
public:
    explicit SimTerminal(std::vector<std::string> simArgs = {})
        : LoopbackTerminal(LoopbackOptions().WithoutTransferDirectory()), sim(SimBinary(), std::move(simArgs)) {}

    // Com > Connect to the simulator; done once the banner's prompt is on the
    // cursor row and the controller has taken the terminal type, so that no
    // byte of the Telnet exchange is still on its way.
    ::testing::AssertionResult Connect() {
        view.hostAddress = "127.0.0.1";
        view.hostPort = sim.Port();
        view.OnConnect();
        if (!doc.connected) return ::testing::AssertionFailure() << "not connected";
        if (!RunUntil([&] { return sim.Log().find("terminal type VT100") != std::string::npos; })) {
            return ::testing::AssertionFailure() << "the terminal type never reached the controller\n" << sim.Log();
        }
        return WaitForPrompt();
    }

    // Runs the socket notifications until done() holds; counts on the way the
    // passes that ended inside a packet, which the next pass resumes.
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
        return loop.RunUntil(
            [&] {
                if (transfer.ReaderState() != 0) ++cutPackets;
                return done();
            },
            timeoutMs);
    }

    // Types the text key by key and runs until the controller's echo of it
    // stands after the prompt, so that Enter hands the whole line to the
    // interception; then Enter.
    ::testing::AssertionResult TypeLine(const std::string& text) {
        for (const unsigned char c : text) view.OnChar(c);
        if (!RunUntil([&] { return CursorRowText() == ">" + text; })) {
            return ::testing::AssertionFailure()
                   << "echo not in the grid; cursor row \"" << Escaped(CursorRowText()) << "\"\n"
                   << sim.Log();
        }
        view.OnChar(0x0D);
        return ::testing::AssertionSuccess();
    }

    // Runs until the controller's prompt stands alone on the cursor row.
    ::testing::AssertionResult WaitForPrompt() {
        if (RunUntil([&] { return CursorRowText() == ">"; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no prompt; cursor row \"" << Escaped(CursorRowText()) << "\"\n"
                                             << sim.Log();
    }

    // A whole command: typed, Enter, and its output up to the next prompt.
    ::testing::AssertionResult Command(const std::string& text) {
        if (auto typed = TypeLine(text); !typed) return typed;
        return WaitForPrompt();
    }

    // The completed lines, oldest first.
    std::vector<std::string> Completed() const {
        std::vector<std::string> lines;
        for (int line = 0; line < doc.historyLine; ++line) lines.push_back(HistoryText(line));
        return lines;
    }

    // The completed lines after the last one that shows this typed command.
    std::vector<std::string> LinesAfter(const std::string& typed) const {
        const std::vector<std::string> lines = Completed();
        for (size_t i = lines.size(); i-- > 0;) {
            if (lines[i] == ">" + typed) return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
        }
        ADD_FAILURE() << "\">" << typed << "\" is no completed line";
        return {};
    }

    // The bytes waiting unread on the terminal's socket.
    int WaitingBytes() const {
        int waiting = 0;
        if (view.socket == nullptr || ::ioctl(view.socket->Fd(), FIONREAD, &waiting) != 0) return -1;
        return waiting;
    }

    // A file's path on the PC.
    std::string Pc(const std::string& name) const { return folder.WithSlash() + name; }

    SimProcess sim;
    int cutPackets = 0;  // notification rounds that ended inside a packet
};

using Lines = std::vector<std::string>;

// ---- Saving a program from the controller to the PC

TEST(TerminalEndToEnd, SaveWritesTheControllersProgramByteForByte) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));

    const std::string program = t.sim.ReadProgram("prog1.as");
    ASSERT_GT(program.size(), 512u);  // several blocks
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.as"), program));
    EXPECT_EQ(t.folder.Names(), std::set<std::string>{"prog1.as"});  // nothing to back up the first time
    EXPECT_STREQ(t.transfer.TransferDirectory(), t.folder.WithSlash().c_str());
    EXPECT_FALSE(t.transfer.File().IsOpen());
    EXPECT_TRUE(t.boxes.shown.empty());
}

TEST(TerminalEndToEnd, GridShowsTheTypedLineThenTheControllersOutcome) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    const std::string typed = "sa " + t.Pc("prog1");
    ASSERT_TRUE(t.Command(typed));

    const std::string size = std::to_string(t.sim.ReadProgram("prog1.as").size());
    // The banner, the typed line as the echo left it, the outcome; no byte of
    // the packets, of the rewritten line or of its echo shows anywhere.
    EXPECT_EQ(t.Completed(),
              (Lines{"", "Simulated robot controller (vosta-controller-sim)", "Type help for the list of commands.",
                     ">" + typed, "Saved prog1.as, " + size + " bytes"}));
    EXPECT_EQ(t.doc.cursorCol, 1);  // after the prompt
}

TEST(TerminalEndToEnd, SavingAgainKeepsThePreviousFileAsItsBackup) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    const std::string first = t.sim.ReadProgram("prog1.as");
    const std::string second = ProgramText(3000, "second");
    const std::string third = ProgramText(700, "third");

    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    t.sim.WriteProgram("prog1.as", second);
    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.as"), second));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.Bas"), first));

    // A third save: the older backup goes, the second program becomes the backup.
    t.sim.WriteProgram("prog1.as", third);
    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.as"), third));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.Bas"), second));
    EXPECT_EQ(t.folder.Names(), (std::set<std::string>{"prog1.as", "prog1.Bas"}));
    EXPECT_EQ(t.LinesAfter("save " + t.Pc("prog1")), Lines{"Saved prog1.as, 700 bytes"});
}

// The simulated controller closes in the middle of a save of big.as, after
// 200,000 bytes: the PC's big.as and big.Bas hold what they held, the bytes
// that came are in big.as.part, and the grid says so under the closing lines.
TEST(TerminalEndToEnd, ASaveTheControllerCutsOffLeavesThePreviousVersion) {
    SimTerminal t({"--close-after", "200000"});
    const std::string program = ProgramText(600000, "big");
    t.sim.WriteProgram("big.as", program);
    t.folder.Write("big.as", "the previous version");
    t.folder.Write("big.Bas", "the one before");
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.TypeLine("save " + t.Pc("big")));
    ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }, 20000)) << t.sim.Log();
    EXPECT_EQ(t.folder.Read("big.as"), "the previous version");
    EXPECT_EQ(t.folder.Read("big.Bas"), "the one before");
    EXPECT_TRUE(SameBytes(t.folder.Read("big.as.part"), program.substr(0, 200000)));
    const Lines completed = t.Completed();
    ASSERT_GE(completed.size(), 3u);
    EXPECT_EQ(Lines(completed.end() - 3, completed.end()),
              (Lines{"VostaTCP)Communication error.", "VostaTCP)Connection closed.",
                     "VostaTCP)Save failed: big.as unchanged, 200000 bytes received in big.as.part."}));
    EXPECT_EQ(t.folder.Names(), (std::set<std::string>{"big.Bas", "big.as", "big.as.part"}))
        << "nothing else made or removed";
}

// A "D" packet that the end of a 4096-byte burst cuts in two: the terminal
// writes both pieces and the file comes out whole. All of the save's data is
// left waiting on the socket before the terminal reads any of it, so the
// bursts are full and the cut is certain.
TEST(TerminalEndToEnd, DataBlockCutByTheEndOfABurstIsWrittenWhole) {
    struct Case {
        size_t block;  // the simulator's block size
        size_t size;   // of the program
    };
    for (const Case c : {Case{4000, 3 * 4000 + 123}, Case{1000, 9000}, Case{333, 20000}}) {
        SCOPED_TRACE("block " + std::to_string(c.block) + ", size " + std::to_string(c.size));
        SimTerminal t({"--block", std::to_string(c.block)});
        const std::string program = ProgramText(c.size);
        t.sim.WriteProgram("split.as", program);
        ASSERT_TRUE(t.Connect());

        ASSERT_TRUE(t.TypeLine("save " + t.Pc("split")));
        // The "B" is served (the save's part exists) before the controller sends any data.
        ASSERT_TRUE(t.RunUntil([&] { return t.folder.Exists("split.as.part"); }));
        const size_t blocks = (c.size + c.block - 1) / c.block;
        const int expected = static_cast<int>(c.size + 4 * blocks + 4);  // D framing, then ENQ STX E ETB
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (t.WaitingBytes() < expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(t.WaitingBytes(), expected);

        ASSERT_TRUE(t.WaitForPrompt());
        EXPECT_GE(t.cutPackets, 1);
        EXPECT_TRUE(SameBytes(t.folder.Read("split.as"), program));
        // The controller reports the save whole: no write failed, no block was answered.
        EXPECT_EQ(t.LinesAfter("save " + t.Pc("split")), Lines{"Saved split.as, " + std::to_string(c.size) + " bytes"});
    }
}

// ---- Loading a program from the PC into the controller

TEST(TerminalEndToEnd, LoadOfOneMegabyteArrivesWholeInTheControllersStore) {
    SimTerminal t;
    const std::string program = ProgramText(1 << 20);
    t.folder.Write("big.as", program);
    ASSERT_TRUE(t.Connect());

    ASSERT_TRUE(t.Command("load " + t.Pc("big")));
    EXPECT_EQ(t.LinesAfter("load " + t.Pc("big")), Lines{"Loaded big.as, 1048576 bytes"});
    EXPECT_TRUE(SameBytes(t.sim.ReadProgram("big.as"), program));
    EXPECT_TRUE(SameBytes(t.folder.Read("big.as"), program));  // read, not touched
    EXPECT_EQ(t.folder.Names(), std::set<std::string>{"big.as"});
    EXPECT_FALSE(t.transfer.File().IsOpen());
}

// ---- Names and commands that do not lead to a transfer

TEST(TerminalEndToEnd, RefusedNamesCreateNothingAndTellTheOperatorWhy) {
    struct Case {
        const char* what;
        std::string typed;      // after the PC folder's path
        std::string command;    // the command word
        Lines after;            // the completed lines after the typed one
        std::string notOnPc;    // no such file appears in the PC folder
        std::string notStored;  // nor in the controller's store
    };
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    const std::string folder = t.folder.WithSlash();
    const std::vector<Case> cases = {
        {"a name the controller does not take",
         "bad..name",
         "save",
         {"Error: not a program name: bad..name"},
         "bad..name",
         ""},
        // Not intercepted: the controller gets the typed path, which it takes for an option.
        {"a name wider than the terminal takes",
         "abcdefghijklmnopq",
         "save",
         {"Error: no program name given."},
         "abcdefghijklmnopq.as",
         ""},
        {"a program missing on the PC",
         "absent",
         "load",
         {"VostaTCP)Illegal file name.", "Load failed: -1046"},
         "absent.as",
         "absent.as"},
        {"a folder missing on the PC",
         "nodir/prog1",
         "save",
         {"VostaTCP)Illegal file name.", "Save failed: -1046"},
         "nodir",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string typed = c.command + " " + folder + c.typed;
        ASSERT_TRUE(t.Command(typed));
        EXPECT_EQ(t.LinesAfter(typed), c.after);
        EXPECT_FALSE(t.folder.Exists(c.notOnPc));
        if (!c.notStored.empty()) {
            EXPECT_FALSE(std::filesystem::exists(t.sim.Store() / c.notStored));
        }
        EXPECT_FALSE(t.transfer.File().IsOpen());
    }
    EXPECT_TRUE(t.folder.Names().empty());
    EXPECT_TRUE(t.boxes.shown.empty());
}

TEST(TerminalEndToEnd, RefusedDiskCommandPrintsTheOperatorMessageAndClearsTheDirectory) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    ASSERT_STREQ(t.transfer.TransferDirectory(), t.folder.WithSlash().c_str());

    ASSERT_TRUE(t.Command("fdi"));
    // The controller's own answer was read away unseen; the terminal's text
    // stands on a line of its own, and the prompt of the second line end follows.
    EXPECT_EQ(t.LinesAfter("fdi"), Lines{"Please operate with File-manager or Explorer."});
    for (const std::string& line : t.Completed()) {
        EXPECT_EQ(line.find("No disk drive"), std::string::npos) << line;
    }
    EXPECT_STREQ(t.transfer.TransferDirectory(), "");
}

// ---- The connection

TEST(TerminalEndToEnd, ControllerClosingTheConnectionWritesTheTwoLines) {
    struct Case {
        const char* what;
        bool duringLoad;  // closed while the terminal's transfer file is open
    };
    for (const Case c : {Case{"idle at the prompt", false}, Case{"in the middle of a load", true}}) {
        SCOPED_TRACE(c.what);
        SimTerminal t;
        t.folder.Write("prog9.as", ProgramText(5000));
        ASSERT_TRUE(t.Connect());
        if (c.duringLoad) {
            ASSERT_TRUE(t.TypeLine("load " + t.Pc("prog9")));
            ASSERT_TRUE(t.RunUntil([&] { return t.transfer.File().IsOpen(); }));
        }

        ASSERT_EQ(t.sim.Terminate(), 0) << t.sim.Log();  // the simulator ends the session, closing the socket
        ASSERT_TRUE(t.RunUntil([&] { return !t.doc.connected; }));

        const Lines lines = t.Completed();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
                  (Lines{"VostaTCP)Communication error.", "VostaTCP)Connection closed."}));
        EXPECT_EQ(t.CursorRowText(), "");
        EXPECT_EQ(t.doc.cursorCol, 0);
        EXPECT_EQ(t.view.socket, nullptr);
        EXPECT_EQ(t.loop.WatchCount(), 0);
        EXPECT_FALSE(t.transfer.File().IsOpen());
        EXPECT_TRUE(t.view.OnUpdateConnect());
        EXPECT_TRUE(t.boxes.shown.empty());
    }
}

// The exit probe reads the controller's answer with ReceiveByte, past the
// receive interpreter: nothing of it may reach the grid, and the notification
// that its bytes raised must not be taken for a close.
TEST(TerminalEndToEnd, ExitProbeOfAnIdleControllerLeavesTheGridAndTheConnectionAsTheyWere) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    const Lines before = t.Completed();

    EXPECT_TRUE(ControllerIsIdle(t.view, t.clock));
    ASSERT_TRUE(t.Command("dir"));

    const Lines lines = t.Completed();
    ASSERT_EQ(lines.size(), before.size() + 4) << ::testing::PrintToString(lines);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(before.size())), before);
    EXPECT_EQ(lines[before.size()], ">dir");  // right after the banner: no prompt of the probe's answer
    const Lines listing(lines.begin() + static_cast<long>(before.size()) + 1, lines.end());
    EXPECT_EQ(listing.back(), "2 program(s)");
    EXPECT_EQ(listing[0].rfind("prog1.as", 0), 0u) << listing[0];
    EXPECT_TRUE(t.doc.connected);
}

TEST(TerminalEndToEnd, ExitProbeOfABusyControllerSaysBusyAndTheConsoleGoesOn) {
    SimTerminal t;
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.TypeLine("busy 3"));

    EXPECT_FALSE(ControllerIsIdle(t.view, t.clock));
    // The controller finishes, then answers the probe's line end with its prompt.
    ASSERT_TRUE(t.RunUntil([&] {
        const Lines lines = t.Completed();
        return lines.size() >= 2 && lines[lines.size() - 2] == "Operation finished." && lines.back() == ">" &&
               t.CursorRowText() == ">";
    })) << ::testing::PrintToString(t.Completed());
    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.as"), t.sim.ReadProgram("prog1.as")));
}

// The exit question during a save: what the controller sends is the save's,
// so the question is code 80 at once, without the probe's CR LF and its
// reading; after No the save goes on and the file is the controller's byte
// for byte. Once the transfer has been quiet for five seconds (on the
// terminal's steady clock, which the test drives) the probe runs again.
TEST(TerminalEndToEnd, ExitQuestionDuringASaveLeavesTheFileByteExact) {
    SimTerminal t({"--save-rate", "400000"});
    t.steadyClock.Drive();
    const std::string program = ProgramText(1'200'000);
    t.sim.WriteProgram("big.as", program);
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.TypeLine("save " + t.Pc("big")));
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.Session().progress.bytes > 100'000; }));

    t.boxes.answers = {BoxAnswer::No};
    EXPECT_FALSE(AskBeforeExit(t.app));
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "Now opreating. Abort ?");
    EXPECT_EQ(t.boxes.shown[0].style, BoxStyle::YesNo);
    ASSERT_TRUE(t.transfer.File().IsOpen()) << "the save ended before the question";

    ASSERT_TRUE(t.WaitForPrompt());
    EXPECT_EQ(t.LinesAfter("save " + t.Pc("big")), Lines{"Saved big.as, 1200000 bytes"});
    EXPECT_TRUE(SameBytes(t.folder.Read("big.as"), program));
    const Lines after = t.Completed();

    // The controller may open its next file right after: still no probe.
    t.steadyClock.Advance(kTransferQuietMs - 1);
    t.boxes.answers = {BoxAnswer::No};
    EXPECT_FALSE(AskBeforeExit(t.app));
    ASSERT_EQ(t.boxes.shown.size(), 2u);
    EXPECT_EQ(t.boxes.shown[1].text, "Now opreating. Abort ?");

    // Five seconds quiet: the probe of an idle controller, as before.
    t.steadyClock.Advance(1);
    t.boxes.answers = {BoxAnswer::No};
    EXPECT_FALSE(AskBeforeExit(t.app));
    ASSERT_EQ(t.boxes.shown.size(), 3u);
    EXPECT_EQ(t.boxes.shown[2].text, "OK to close VostaTCP ?");
    EXPECT_EQ(t.Completed(), after);  // the probe's answer was consumed
    EXPECT_TRUE(t.doc.connected);
}

// The exit question during a load: the controller's requests for blocks are
// the load's, so the question neither holds the terminal nor reads them, and
// the load completes byte for byte at the controller.
TEST(TerminalEndToEnd, ExitQuestionDuringALoadLetsTheLoadComplete) {
    SimTerminal t({"--load-rate", "400000"});
    const std::string program = ProgramText(1'000'000);
    t.folder.Write("big.as", program);
    ASSERT_TRUE(t.Connect());
    ASSERT_TRUE(t.TypeLine("load " + t.Pc("big")));
    ASSERT_TRUE(t.RunUntil([&] { return t.transfer.Session().progress.bytes > 100'000; }));

    t.boxes.answers = {BoxAnswer::No};
    EXPECT_FALSE(AskBeforeExit(t.app));
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    EXPECT_EQ(t.boxes.shown[0].text, "Now opreating. Abort ?");
    ASSERT_TRUE(t.transfer.File().IsOpen()) << "the load ended before the question";

    ASSERT_TRUE(t.WaitForPrompt());
    EXPECT_EQ(t.LinesAfter("load " + t.Pc("big")), Lines{"Loaded big.as, 1000000 bytes"});
    EXPECT_TRUE(SameBytes(t.sim.ReadProgram("big.as"), program));
    EXPECT_TRUE(SameBytes(t.folder.Read("big.as"), program));
}

// A controller that opens as a standard Telnet server does: offers and
// requests first, the terminal type asked for only once each has its answer.
// The terminal answers them all, shows none of their bytes, and works on.
TEST(TerminalEndToEnd, NegotiatingControllerReachesThePromptAndSaves) {
    SimTerminal t({"--negotiate"});
    ASSERT_TRUE(t.Connect());
    const std::string log = t.sim.Log();
    for (const char* answer : {"answer WILL 24", "answer DONT 37", "answer DONT 38", "answer WONT 32", "answer WONT 35",
                               "answer WONT 39", "answer WONT 36"}) {
        EXPECT_NE(log.find(answer), std::string::npos) << answer << "\n" << log;
    }
    EXPECT_EQ(log.find("(again)"), std::string::npos) << log;
    EXPECT_EQ(t.Completed(),
              (Lines{"", "Simulated robot controller (vosta-controller-sim)", "Type help for the list of commands."}));

    ASSERT_TRUE(t.Command("save " + t.Pc("prog1")));
    EXPECT_TRUE(SameBytes(t.folder.Read("prog1.as"), t.sim.ReadProgram("prog1.as")));
    EXPECT_EQ(t.LinesAfter("save " + t.Pc("prog1")),
              Lines{"Saved prog1.as, " + std::to_string(t.sim.ReadProgram("prog1.as").size()) + " bytes"});
    EXPECT_TRUE(t.boxes.shown.empty());
}

}  // namespace
}  // namespace vosta::test
