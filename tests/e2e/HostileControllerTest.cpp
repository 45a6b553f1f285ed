// A controller that misbehaves, over real loopback TCP against the whole
// terminal: a flood of output, storms of transfer packets, names that try to
// leave the transfer directory, and a peer that repeats itself, closes or
// resets in the middle of a transfer or stops reading; a peer that would hold
// the window (a send it takes nothing of, a line without end after Enter, a
// burst of faults), and a link that goes dead. Every wait has a deadline, so
// no case can hang.

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "connection/PasteQueue.h"
#include "connection/TerminalView.h"
#include "support/AllocationCounter.h"
#include "support/CaseNames.h"
#include "support/ManualTime.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPeerView.h"
#include "support/SimProcess.h"
#include "support/TransferPackets.h"
#include "transfer/CommandInterception.h"
#include "transfer/TransferProtocol.h"
#include "window/StatusBar.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

std::string ProgramText(size_t size, const std::string& label = "point") {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += "  JMOVE " + label + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

// The answers to "C" requests that hand out a file: blocks of 512 bytes, an
// empty block when the file ends on a block, then the SUB block.
std::string LoadAnswers(const std::string& file) {
    std::string answers;
    size_t at = 0;
    for (; at + 512 <= file.size(); at += 512) answers += Answer('C', 0, file.substr(at, 512));
    answers += Answer('C', 0, file.substr(at));
    return answers + Answer('C', 0, "\x1a");
}

// The resident memory of this process from /proc/self/statm, read without
// allocating anything: all of it, and the part that is no file's (heap,
// stacks), which is what output could make grow. The file-backed part also
// grows when code runs for the first time, and under the sanitizers code
// pages are many.
struct Resident {
    long total = -1;      // kB
    long anonymous = -1;  // kB
};

Resident ResidentKilobytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long size = 0, resident = 0, shared = 0;
    if (n <= 0 || std::sscanf(text, "%ld %ld %ld", &size, &resident, &shared) != 3) return {};
    const long pageKb = ::sysconf(_SC_PAGESIZE) / 1024;
    return {resident * pageKb, (resident - shared) * pageKb};
}

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// True when nobody holds the file open exclusively any more: the transfer
// file is closed (the terminal locks the files it opens).
bool NobodyHolds(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// What the status bar would show.
class RecordingStatus : public StatusBarDisplay {};

// The terminal over loopback, serving transfers in folder/inner/, with a file
// outside it that nothing may touch.
struct HostileRig : ScriptedPeerView {
    HostileRig() {
        std::filesystem::create_directory(folder.Path() / "inner");
        folder.Write("outside.as", "outside");
        transfer.SetTransferDirectory(Inner());
    }

    std::string Inner() const { return folder.PathOf("inner") + "/"; }
    std::string InnerFile(const std::string& name) const { return Inner() + name; }
    std::string ReadInner(const std::string& name) const { return folder.Read("inner/" + name); }
    void WriteInner(const std::string& name, const std::string& bytes) const { folder.Write("inner/" + name, bytes); }
    std::set<std::string> InnerNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "inner")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The folder around the transfer directory holds what it held.
    void ExpectOutsideUntouched() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.insert(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::set<std::string>{"inner", "outside.as"}));
        EXPECT_EQ(folder.Read("outside.as"), "outside");
    }

    int WaitingBytes() const {
        int waiting = 0;
        if (view.socket == nullptr || ::ioctl(view.socket->Fd(), FIONREAD, &waiting) != 0) return -1;
        return waiting;
    }

    // Until at least `count` bytes wait in the terminal's socket, without
    // running the terminal: what the peer sent is then read in one pass.
    bool WaitUntilWaiting(int count, int timeoutMs = 10000) const {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (WaitingBytes() < count) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The two lines a connection given up or closed by the peer ends with.
    bool ShowsTheClosingLines() const {
        const std::string screen = Screen();
        const std::string closing = "VostaTCP)Communication error.\nVostaTCP)Connection closed.\n\n";
        return screen.size() >= closing.size() &&
               screen.compare(screen.size() - closing.size(), closing.size(), closing) == 0;
    }

    // Sends the bytes and runs until the terminal has read all of them: the
    // peer has handed them on, a receive pass has run since, and nothing waits.
    ::testing::AssertionResult SendAndConsume(const std::string& bytes, int timeoutMs = 10000) {
        const long long passesBefore = window.repaints;
        peer.Send(bytes);
        if (!peer.WaitUntilFlushed(timeoutMs)) return ::testing::AssertionFailure() << "the peer could not send";
        if (!RunUntil([&] { return window.repaints > passesBefore && WaitingBytes() == 0; }, timeoutMs)) {
            return ::testing::AssertionFailure() << "the terminal did not read what was sent";
        }
        return ::testing::AssertionSuccess();
    }

    // Sends the bytes and runs until the peer has received `count` more bytes
    // than before; returns those bytes.
    std::string Exchange(const std::string& bytes, size_t count, int timeoutMs = 20000) {
        const size_t before = peer.ReceivedCount();
        peer.Send(bytes);
        RunUntil([&] { return peer.ReceivedCount() >= before + count; }, timeoutMs);
        return peer.ReceivedSince(before);
    }

    // The grid's completed lines and the cursor row, as text.
    std::string Screen() const {
        std::string text;
        for (int row = 0; row <= doc.cursorRow; ++row) text += RowText(row) + "\n";
        return text;
    }
};

// ---- Flood

// Console output in lines of many lengths: short ones, lines of exactly 80,
// lines that wrap once or twice, empty lines. `completed` is the number of
// lines the chunk completes in the grid (a line of L bytes and CR LF completes
// L / 80 + 1), `log` what the log file holds for them (each line as 80 bytes,
// blanks after the text, and CR LF).
std::string FloodChunk(size_t& completed, std::string& log) {
    std::string chunk;
    completed = 0;
    log.clear();
    for (int i = 0; chunk.size() < 64 * 1024; ++i) {
        size_t length = 40 + (i * 7) % 40;
        if (i % 17 == 0) length = 80;
        if (i % 29 == 0) length = 120;
        if (i % 31 == 0) length = 0;
        if (i % 37 == 0) length = 160;
        std::string text;
        for (size_t j = 0; j < length; ++j) text.push_back(static_cast<char>('!' + (i + j * 3) % 94));
        chunk += text + "\r\n";
        completed += length / 80 + 1;
        for (size_t at = 0; at <= length; at += 80) {
            std::string row = text.substr(at, 80);
            row.resize(80, ' ');
            log += row + "\r\n";
        }
    }
    return chunk;
}

// Presses a key on a thread of its own now and then, as the window system
// delivers key events between the socket's notifications: an eventfd that the
// terminal's poll loop watches, whose handler types the key. Measures how long
// each key takes to reach the peer.
class KeyPresser : public ReadableHandler {
public:
    explicit KeyPresser(HostileRig& rig) : rig_(rig), fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        rig_.loop.Watch(fd_, *this);
        latencies_.reserve(100000);  // no allocation while the flood runs
    }
    ~KeyPresser() override {
        Stop();
        rig_.loop.Unwatch(fd_);
        ::close(fd_);
    }

    // The first key goes at once, before the flood, so that every path of
    // the key, the peer and this thread has run once before anything is measured.
    void Start(const std::atomic<bool>& flooding) {
        thread_ = std::thread([this, &flooding] {
            for (bool first = true; !stop_ && flooding; first = false) {
                if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (stop_ || !flooding) break;
                const size_t before = rig_.peer.ReceivedCount();
                const auto pressed = Clock::now();
                const uint64_t one = 1;
                if (::write(fd_, &one, sizeof one) != sizeof one) break;
                ++presses_;
                if (!rig_.peer.WaitUntilReceived(before + 1, 5000)) {
                    lost_ = true;
                    break;
                }
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
                if (!first && flooding) latencies_.push_back(ms);  // only keys that arrived while the flood ran
            }
        });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    void OnReadable() override {
        uint64_t value = 0;
        if (::read(fd_, &value, sizeof value) == sizeof value) rig_.view.OnChar('k');
    }

    const std::vector<double>& Latencies() const { return latencies_; }
    size_t Presses() const { return presses_; }
    bool Lost() const { return lost_; }

private:
    HostileRig& rig_;
    int fd_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> lost_{false};
    std::vector<double> latencies_;
    size_t presses_ = 0;
};

// 100 MB of console output with the log file open: the log holds exactly 82
// bytes per completed line, and exactly the lines shown; the resident memory
// stays what it was after the first megabyte (under AddressSanitizer, whose
// quarantine keeps freed memory, this also shows that nothing is allocated
// per burst); a key typed while the flood runs reaches the controller within
// 100 ms.
TEST(HostileControllerTest, FloodWithTheLogOnKeepsMemoryAndStaysResponsive) {
    const size_t floodBytes = 100 * 1024 * 1024;
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::string logPath = rig.folder.PathOf("flood.log");
    ASSERT_TRUE(rig.app.log.Open(logPath));

    size_t completedPerChunk = 0;
    std::string logPerChunk;
    const std::string chunk = FloodChunk(completedPerChunk, logPerChunk);
    const size_t repeats = (floodBytes + chunk.size() - 1) / chunk.size();

    // The end of the flood, as the cursor row shows it; looked at without
    // allocating, so that the measurement sees the terminal's memory alone.
    std::string doneRow = "flood done";
    doneRow.resize(kColumns, ' ');
    std::atomic<bool> flooding{true};
    KeyPresser presser(rig);
    Resident baseline, highest;
    long long rounds = 0;
    long allocationsBefore = 0;
    presser.Start(flooding);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() == 4; })) << "the first key, before the flood";
    const auto start = Clock::now();
    rig.peer.SendRepeated(chunk, repeats);
    rig.peer.Send("flood done");
    const bool done = rig.RunUntil(
        [&] {
            if (++rounds % 64 == 0) {
                const Resident now = ResidentKilobytes();
                if (baseline.total < 0 && rig.window.repaints >= (1 << 20)) {  // the first megabyte stored
                    baseline = highest = now;
                    allocationsBefore = AllocationCount();
                }
                if (baseline.total >= 0) {
                    highest.total = std::max(highest.total, now.total);
                    highest.anonymous = std::max(highest.anonymous, now.anonymous);
                }
            }
            return std::memcmp(rig.doc.ScreenRow(rig.doc.cursorRow), doneRow.data(), kColumns) == 0;
        },
        600000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Resident last = ResidentKilobytes();
    flooding = false;
    const long allocations = AllocationCount() - allocationsBefore;  // the whole process: peer and key thread too
    presser.Stop();
    ASSERT_TRUE(done) << "the flood did not get through";
    rig.app.log.Close();

    // The log: every completed line, 80 bytes and CR LF, exactly as shown.
    const size_t expectedLines = completedPerChunk * repeats;
    ASSERT_EQ(std::filesystem::file_size(logPath), 82 * expectedLines);
    std::ifstream log(logPath, std::ios::binary);
    std::string piece(logPerChunk.size(), '\0');
    for (size_t i = 0; i < repeats; ++i) {
        log.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        ASSERT_EQ(piece, logPerChunk) << "repeat " << i << " of the flood is not logged as shown";
    }

    // Memory: nothing grows with the output once it runs.
    // Memory: from the first megabyte on, nothing grows with the output
    // (64 pages of slack for the system's own bookkeeping), and next to
    // nothing is allocated in the whole process.
    ASSERT_GT(baseline.anonymous, 0);
    EXPECT_LE(highest.anonymous - baseline.anonymous, 256)
        << "resident memory grew from " << baseline.anonymous << " kB to " << highest.anonymous << " kB";
    EXPECT_LE(allocations, 16) << "allocations while the flood ran";

    // Keys reach the controller while the flood runs.
    const std::vector<double>& latencies = presser.Latencies();
    EXPECT_FALSE(presser.Lost()) << "a key never reached the controller";
    ASSERT_GE(latencies.size(), 3u) << "too few keys pressed while the flood ran";
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LE(sorted.back(), 100.0) << "a key took " << sorted.back() << " ms";
    EXPECT_EQ(rig.peer.ReceivedSince(3), std::string(presser.Presses(), 'k')) << "every key once, nothing else";

    std::printf(
        "flood: %zu bytes in %.1f s (%.0f MB/s), %zu lines logged; resident (not file-backed) after the "
        "first MB %ld kB (%ld kB), highest after it %ld kB (%ld kB), at the end %ld kB (%ld kB); %ld "
        "allocations in the process meanwhile; %zu keys, median %.2f ms, slowest %.2f ms\n",
        chunk.size() * repeats, seconds, chunk.size() * repeats / seconds / 1e6, expectedLines, baseline.total,
        baseline.anonymous, highest.total, highest.anonymous, last.total, last.anonymous, allocations, sorted.size(),
        sorted[sorted.size() / 2], sorted.back());
}

// ---- Packet storms

// A save of 10,000 packets in a row, sent at once: "B", 9,998 "D" blocks of
// every length from 1 to 300 bytes, "E". The file holds every block in order,
// the controller hears exactly the two answers, and the grid shows nothing.
TEST(HostileControllerTest, TenThousandPacketsInARow) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::string stream = Packet('B', "storm.as"), file;
    for (int i = 0; i < 9998; ++i) {
        std::string block(1 + i % 300, static_cast<char>('a' + i % 26));
        block.back() = '\n';
        file += block;
        stream += Packet('D', block);
    }
    stream += Packet('E');
    const std::string expected = Answer('B', 0) + Answer('E', 0);
    EXPECT_EQ(rig.Exchange(stream, expected.size(), 60000), expected);
    EXPECT_TRUE(rig.folder.Read("inner/storm.as") == file) << "the saved file differs";
    EXPECT_EQ(rig.Screen(), "\n");
    EXPECT_EQ(rig.transfer.ReaderState(), 0);
    rig.ExpectOutsideUntouched();
}

// A save and a load, each cut in two at every byte offset: the first part is
// read by the terminal before the second is sent. Every cut gives the same
// answers and the same file, and no stray byte reaches the grid.
TEST(HostileControllerTest, PacketsCutAtEveryOffsetAcrossTwoBursts) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::string block1 = "10 PRINT \"\x83\x8d\"\r\n\x05\x02\xff", block2 = std::string(60, 'b') + "\r\n";
    const std::string save = Packet('B', "cut.as") + Packet('D', block1) + Packet('D', block2) + Packet('E');
    const std::string program = ProgramText(700);
    rig.WriteInner("load.as", program);
    const std::string load = Packet('A', "load.as") + Packet('C') + Packet('C') + Packet('C') + Packet('E');
    const std::string loadAnswers = Answer('A', 0) + LoadAnswers(program) + Answer('E', 0);

    for (size_t cut = 1; cut < save.size(); ++cut) {
        const size_t before = rig.peer.ReceivedCount();
        ASSERT_TRUE(rig.SendAndConsume(save.substr(0, cut))) << "cut at " << cut;
        const std::string answers = Answer('B', 0) + Answer('E', 0);
        rig.peer.Send(save.substr(cut));
        ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() >= before + answers.size(); })) << cut;
        EXPECT_EQ(rig.peer.ReceivedSince(before), answers) << "cut at " << cut;
        EXPECT_EQ(rig.ReadInner("cut.as"), block1 + block2) << "cut at " << cut;
    }
    for (size_t cut = 1; cut < load.size(); ++cut) {
        const size_t before = rig.peer.ReceivedCount();
        ASSERT_TRUE(rig.SendAndConsume(load.substr(0, cut))) << "cut at " << cut;
        rig.peer.Send(load.substr(cut));
        ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() >= before + loadAnswers.size(); })) << cut;
        EXPECT_EQ(Escaped(rig.peer.ReceivedSince(before)), Escaped(loadAnswers)) << "cut at " << cut;
    }
    EXPECT_EQ(rig.Screen(), "\n");
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"cut.as", "cut.Bas", "load.as"}));
    rig.ExpectOutsideUntouched();
}

// Every command byte but "A" to "F" (and ETB, which would end the packet
// there) gets ETB alone; nothing is opened, shown or changed.
TEST(HostileControllerTest, UnknownCommandsGetEtbAlone) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::string stream;
    int unknown = 0;
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'A' && c <= 'F') || c == 0x17) continue;
        stream += Packet(static_cast<char>(c), "prog.as");
        ++unknown;
    }
    EXPECT_EQ(rig.Exchange(stream + Packet('E'), unknown + 8), std::string(unknown, '\x17') + Answer('E', -1014));
    EXPECT_EQ(rig.Screen(), "VostaTCP)Communication error.\n\n");
    EXPECT_TRUE(rig.InnerNames().empty());
    rig.ExpectOutsideUntouched();
}

// "D" packets whose data fills whole bursts and runs on over several: each
// piece is written as it comes, the file is the data, nothing is answered.
TEST(HostileControllerTest, LongDataContinuesOverWholeBursts) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::string data, stream = Packet('B', "long.as");
    for (size_t length : {4095u, 4096u, 4097u, 3u * 4096u + 100u, 8192u}) {
        std::string block = ProgramText(length, "long" + std::to_string(length));
        data += block;
        stream += Packet('D', block);
    }
    stream += Packet('E');
    const std::string expected = Answer('B', 0) + Answer('E', 0);
    EXPECT_EQ(rig.Exchange(stream, expected.size()), expected);
    EXPECT_TRUE(rig.ReadInner("long.as") == data) << "the saved file differs";
    EXPECT_EQ(rig.Screen(), "\n");
}

// A megabyte of ENQ before STX: the reader skips them across bursts and the
// packet after them is served once; the text that follows is shown.
TEST(HostileControllerTest, AnEnqFloodIsSkippedUpToItsPacket) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::string stream = std::string(1 << 20, '\x05') +
                               "\x02"
                               "E\x17"
                               "after";
    EXPECT_EQ(rig.Exchange(stream, 8, 60000), Answer('E', -1014));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.RowText(1) == "after"; }));
    EXPECT_EQ(rig.Screen(), "VostaTCP)Communication error.\nafter\n");
    EXPECT_TRUE(rig.boxes.shown.empty());
}

// "C" requests, 10,000 of them, against a file opened for writing: each is
// answered with no byte of any file (the block buffer that the open for
// writing cleared holds none), and the file holds exactly what the "D"
// blocks around them wrote.
TEST(HostileControllerTest, ReadRequestsAgainstAFileOpenForWriting) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.WriteInner("other.as", ProgramText(9000, "other"));
    // A load first, so that the block buffer held another file's bytes.
    const std::string load = Packet('A', "other.as") + Packet('C') + Packet('E');
    ASSERT_EQ(rig.Exchange(load, 8 + 520 + 8).substr(0, 8), Answer('A', 0));

    std::string stream = Packet('B', "w.as") + Packet('D', "abc");
    for (int i = 0; i < 10000; ++i) stream += Packet('C');
    stream += Packet('D', "def") + Packet('E');
    const size_t before = rig.peer.ReceivedCount();
    rig.peer.Send(stream);
    ASSERT_TRUE(
        rig.RunUntil([&] { return rig.peer.ReceivedSince(before).find(Answer('E', 0)) != std::string::npos; }, 60000));
    std::string answers = rig.peer.ReceivedSince(before);
    ASSERT_EQ(answers.substr(0, 8), Answer('B', 0));
    answers.erase(0, 8);
    int requests = 0;
    while (answers.size() > 8) {
        const size_t etb = answers.find('\x17');
        ASSERT_NE(etb, std::string::npos);
        const std::string answer = answers.substr(0, etb + 1);
        answers.erase(0, etb + 1);
        // An empty block, the end-of-file block, the read error of a block of
        // the cleared buffer (NUL bytes), or the refused read of a file
        // open for writing (-1070): never a byte of a file.
        EXPECT_TRUE(answer == Answer('C', 0) || answer == Answer('C', 0, "\x1a") || answer == Answer('C', -1086) ||
                    answer == Answer('C', -1070))
            << Escaped(answer);
        ++requests;
    }
    EXPECT_EQ(requests, 10000);
    EXPECT_EQ(answers, Answer('E', 0));
    EXPECT_EQ(rig.ReadInner("w.as"), "abcdef");
    EXPECT_EQ(rig.ReadInner("other.as"), ProgramText(9000, "other"));
}

// "F" on the file being written, and on the file being read: refused while
// it is open (the terminal holds it exclusively: a sharing violation, -1092),
// and the transfer goes on to a whole file.
TEST(HostileControllerTest, DeletingTheOpenFileIsRefused) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.WriteInner("prog.as", "the old program");
    const std::string save =
        Packet('B', "prog.as") + Packet('D', "new ") + Packet('F', "prog.as") + Packet('D', "program") + Packet('E');
    const std::string expected = Answer('B', 0) + Answer('F', -1092) + Answer('E', 0);
    EXPECT_EQ(rig.Exchange(save, expected.size()), expected);
    EXPECT_EQ(rig.ReadInner("prog.as"), "new program");
    EXPECT_EQ(rig.ReadInner("prog.Bas"), "the old program");

    const std::string load = Packet('A', "prog.as") + Packet('F', "prog.as") + Packet('C') + Packet('C') + Packet('E');
    const std::string loaded =
        Answer('A', 0) + Answer('F', -1092) + Answer('C', 0, "new program") + Answer('C', 0, "\x1a") + Answer('E', 0);
    EXPECT_EQ(rig.Exchange(load, loaded.size()), loaded);
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"prog.as", "prog.Bas"}));
    rig.ExpectOutsideUntouched();
}

// ---- Names that try to leave the transfer directory

TEST(HostileControllerTest, NamesThatLeaveTheDirectoryAreRefused) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.WriteInner("a", "inside");
    const std::string names[] = {"../outside.as",
                                 "/etc/x",
                                 "a/b",
                                 "..",
                                 std::string(300, 'n'),
                                 std::string(5000, 'n'),
                                 "a\0../outside.as"s,
                                 "a\0"s + "b",
                                 "a\x01"
                                 "b",
                                 "\x1b[2J",
                                 "\x83/x",
                                 "..\\outside.as",
                                 "\x83/../outside.as"};
    for (const std::string& name : names) {
        for (const char command : {'B', 'A', 'F'}) {
            const std::string expected = Answer(command, -1046);
            EXPECT_EQ(Escaped(rig.Exchange(Packet(command, name), expected.size())), Escaped(expected))
                << command << " " << Escaped(name.substr(0, 40));
        }
    }
    ASSERT_TRUE(rig.RunUntil([&] { return rig.doc.historyLine >= 39; }));
    EXPECT_EQ(rig.HistoryText(0), "VostaTCP)Illegal file name.");
    EXPECT_EQ(rig.HistoryText(38), "VostaTCP)Illegal file name.");
    EXPECT_EQ(rig.InnerNames(), std::set<std::string>{"a"});
    EXPECT_EQ(rig.ReadInner("a"), "inside");
    rig.ExpectOutsideUntouched();
}

// The first trial of a peer against a terminal started in the home folder:
// read ".netrc", replace ".bashrc", delete ".profile". Each name is refused
// with -1046, the commands after a refused open find no file, and the three
// files stay as they were, without a backup.
TEST(HostileControllerTest, HiddenNamesAreRefusedAndTheirFilesStay) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::pair<std::string, std::string> hidden[] = {{".netrc", "machine plant login op password secret\n"},
                                                          {".bashrc", "export PATH\n"},
                                                          {".profile", "umask 022\n"}};
    for (const auto& [name, contents] : hidden) rig.WriteInner(name, contents);
    const std::string stream = Packet('A', ".netrc") + Packet('C') + Packet('E') + Packet('B', ".bashrc") +
                               Packet('D', "x") + Packet('E') + Packet('F', ".profile");
    const std::string expected = Answer('A', -1046) + Answer('C', -1014) + Answer('E', -1014) + Answer('B', -1046) +
                                 Answer('D', -1014) + Answer('E', -1014) + Answer('F', -1046);
    EXPECT_EQ(Escaped(rig.Exchange(stream, expected.size())), Escaped(expected));
    for (const auto& [name, contents] : hidden) EXPECT_EQ(rig.ReadInner(name), contents) << name;
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{".bashrc", ".netrc", ".profile"}));
    rig.ExpectOutsideUntouched();
}

// ---- Links and other things in the folder that are no file of it

// Saves over a symbolic link (with and without an extension), a dangling
// link whose target would be made outside, and a file with a second name
// outside: each "B" is refused as write-protected, the "D" and "E" after it
// find no file, and the file outside holds what it held, and nothing is made
// beside it. A load through a link is refused too (-1092). "F" removes a link
// itself. Then a save of an ordinary name works as ever.
TEST(HostileControllerTest, LinksInTheFolderLeadNowhereOutside) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::filesystem::path outside = rig.folder.Path() / "outside.as";
    for (const char* name : {"link", "link.as"}) {
        std::filesystem::create_symlink(outside, rig.folder.Path() / "inner" / name);
    }
    std::filesystem::create_symlink(rig.folder.Path() / "made.as", rig.folder.Path() / "inner" / "dangling");
    std::filesystem::create_hard_link(outside, rig.folder.Path() / "inner" / "hard");
    std::string stream, expected;
    for (const char* name : {"link", "link.as", "dangling", "hard"}) {
        stream += Packet('B', name) + Packet('D', "written by the peer") + Packet('E');
        expected += Answer('B', -1070) + Answer('D', -1014) + Answer('E', -1014);
    }
    for (const char* name : {"link", "link.as", "dangling"}) {
        stream += Packet('A', name) + Packet('C');
        expected += Answer('A', -1092) + Answer('C', -1014);
    }
    stream += Packet('F', "link") + Packet('F', "dangling");
    expected += Answer('F', 0) + Answer('F', 0);
    EXPECT_EQ(Escaped(rig.Exchange(stream, expected.size())), Escaped(expected));
    rig.ExpectOutsideUntouched();
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"hard", "link.as"}));
    EXPECT_TRUE(std::filesystem::is_symlink(rig.folder.Path() / "inner" / "link.as"));

    const std::string save = Packet('B', "prog.as") + Packet('D', "program") + Packet('E');
    EXPECT_EQ(rig.Exchange(save, 16), Answer('B', 0) + Answer('E', 0));
    EXPECT_EQ(rig.ReadInner("prog.as"), "program");
    rig.ExpectOutsideUntouched();
}

// The backup's name cannot be freed (a folder of that name): the save over a
// link whose target is outside, and over an ordinary file, is refused, and
// neither the file outside nor the old file is written.
TEST(HostileControllerTest, ASaveWhoseBackupNameCannotBeFreedIsRefused) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::filesystem::create_symlink(rig.folder.Path() / "outside.as", rig.folder.Path() / "inner" / "link.as");
    rig.WriteInner("prog.as", "the old program");
    for (const char* backup : {"link.Bas", "prog.Bas"}) {
        std::filesystem::create_directory(rig.folder.Path() / "inner" / backup);
    }
    std::string stream, expected;
    for (const char* name : {"link.as", "prog.as"}) {
        stream += Packet('B', name) + Packet('D', "written by the peer") + Packet('E');
        expected += Answer('B', -1070) + Answer('D', -1014) + Answer('E', -1014);
    }
    EXPECT_EQ(Escaped(rig.Exchange(stream, expected.size())), Escaped(expected));
    EXPECT_EQ(rig.ReadInner("prog.as"), "the old program");
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"link.Bas", "link.as", "prog.Bas", "prog.as"}));
    EXPECT_TRUE(std::filesystem::is_empty(rig.folder.Path() / "inner" / "prog.Bas"));
    rig.ExpectOutsideUntouched();
}

// A FIFO in the folder, with a writer that never writes: the load and the
// save of its name are refused at once rather than waiting on it, and the
// packets after them are served.
TEST(HostileControllerTest, AFifoInTheFolderIsRefusedWithoutAWait) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    const std::string fifo = rig.InnerFile("pipe.as");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    rig.WriteInner("prog.as", "program");
    const std::string stream = Packet('A', "pipe.as") + Packet('C') + Packet('B', "pipe.as") + Packet('D', "x") +
                               Packet('E') + Packet('A', "prog.as") + Packet('C') + Packet('C') + Packet('E');
    const std::string expected = Answer('A', -1092) + Answer('C', -1014) + Answer('B', -1070) + Answer('D', -1014) +
                                 Answer('E', -1014) + Answer('A', 0) + Answer('C', 0, "program") +
                                 Answer('C', 0, "\x1a") + Answer('E', 0);
    EXPECT_EQ(Escaped(rig.Exchange(stream, expected.size(), 5000)), Escaped(expected));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"pipe.as", "prog.as"}));
    ::close(writer);
    ::close(reader);
    rig.ExpectOutsideUntouched();
}

// ---- A misbehaving peer

// The terminal-type request asked over and over is answered once per
// request; an option request repeated is answered once in all.
TEST(HostileControllerTest, RepeatedRequestsAreAnsweredOnceEach) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::string requests;
    for (int i = 0; i < 50; ++i)
        requests +=
            "\xff\xfa\x18\x01\xff\xf0"
            "\xff\xfd\x1f"
            "\xff\xfb\x01"s;
    const std::string terminalType = "\xff\xfa\x18\x00VT100\xff\xf0"s;
    std::string expected = terminalType +
                           "\xff\xfc\x1f"
                           "\xff\xfd\x01"s;
    for (int i = 1; i < 50; ++i) expected += terminalType;
    EXPECT_EQ(Escaped(rig.Exchange(requests, expected.size())), Escaped(expected));
    rig.loop.RunFor(100);
    EXPECT_EQ(rig.SentAfterOffer().size(), expected.size()) << "nothing more is sent";
    EXPECT_EQ(rig.Screen(), "\n");
}

// The controller closes the connection in the middle of a "D": the data that
// came is in the save's part, closed; the old file and its backup are as
// they were; the operator sees the closing lines and the failed save.
TEST(HostileControllerTest, PeerClosingInAPacketKeepsTheOldFileAndThePartClosed) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.WriteInner("part.as", "the previous program");
    rig.WriteInner("part.Bas", "the one before");
    const int descriptors = OpenDescriptors();
    const std::string partial = ProgramText(1000);
    ASSERT_EQ(rig.Exchange(Packet('B', "part.as") + Packet('D', "first\r\n"), 8), Answer('B', 0));
    rig.peer.Send(
        "\x05\x02"
        "D" +
        partial);  // no ETB
    rig.peer.Close();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.doc.connected; }));
    EXPECT_EQ(rig.ReadInner("part.as"), "the previous program");
    EXPECT_EQ(rig.ReadInner("part.Bas"), "the one before");
    EXPECT_EQ(rig.ReadInner("part.as.part"), "first\r\n" + partial);
    EXPECT_TRUE(NobodyHolds(rig.InnerFile("part.as.part"))) << "the transfer file is still open";
    EXPECT_EQ(rig.Screen(),
              "\nVostaTCP)Communication error.\nVostaTCP)Connection closed.\n"
              "VostaTCP)Save failed: part.as unchanged, 1007 bytes received in part.as.part.\n\n");
    EXPECT_LE(OpenDescriptors(), descriptors);  // the file's and the socket's descriptors are gone
}

// The controller stops reading while the terminal answers a load: the
// answers wait in the send, the window still repaints while they wait, and
// once the controller reads again every byte of the file arrives in order.
TEST(HostileControllerTest, PeerThatStopsReadingMakesTheSendWaitAndLosesNothing) {
    HostileRig rig;
    rig.peer.SetReceiveBufferSize(4096);
    ASSERT_TRUE(rig.Connect());
    const int small = 4096;
    ASSERT_EQ(::setsockopt(rig.view.socket->Fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
    const std::string program = ProgramText(1 << 20);
    rig.WriteInner("big.as", program);
    const std::string answers = Answer('A', 0) + LoadAnswers(program) + Answer('E', 0);
    std::string requests = Packet('A', "big.as");
    for (size_t i = 0; i < program.size() / 512 + 2; ++i) requests += Packet('C');
    requests += Packet('E');

    rig.peer.SetReading(false);
    int pumpsWhileStopped = 0;
    rig.window.onPump = [&](int) {
        if (++pumpsWhileStopped == 5) rig.peer.SetReading(true);  // reads again after five repaints
    };
    const size_t before = rig.peer.ReceivedCount();
    rig.peer.Send(requests);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() >= before + answers.size(); }, 60000));
    EXPECT_GE(pumpsWhileStopped, 5) << "the send never waited";
    EXPECT_TRUE(rig.peer.ReceivedSince(before) == answers) << "the answers differ";
    rig.loop.RunFor(50);
    EXPECT_EQ(rig.peer.ReceivedCount(), before + answers.size());
}

// The controller resets the connection during a save: what came before the
// reset is in the part, closed; the old file stays under its name and no
// backup is made; the terminal is disconnected with the closing lines.
TEST(HostileControllerTest, PeerResettingDuringASaveKeepsTheOldFileAndWhatCame) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.WriteInner("save.as", "the old program");
    std::string data, stream = Packet('B', "save.as");
    for (int i = 0; i < 50; ++i) {
        const std::string block = ProgramText(100, "r" + std::to_string(i));
        data += block;
        stream += Packet('D', block);
    }
    ASSERT_EQ(rig.Exchange(stream, 8), Answer('B', 0));
    const std::string path = rig.InnerFile("save.as.part");
    ASSERT_TRUE(rig.RunUntil([&] { return std::filesystem::file_size(path) == data.size(); }));  // all of it written
    rig.peer.Send(
        "\x05\x02"
        "D"
        "cut off");  // the reset may or may not let this through
    rig.peer.Close(true);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.doc.connected; }));
    const std::string saved = rig.ReadInner("save.as.part");
    EXPECT_TRUE(saved == data || saved == data + "cut off") << "the part holds " << saved.size() << " bytes";
    EXPECT_TRUE(NobodyHolds(path)) << "the transfer file is still open";
    EXPECT_EQ(rig.ReadInner("save.as"), "the old program");
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"save.as", "save.as.part"}));
    EXPECT_EQ(rig.Screen(),
              "\nVostaTCP)Communication error.\nVostaTCP)Connection closed.\nVostaTCP)Save failed: save.as "
              "unchanged, " +
                  std::to_string(saved.size()) + " bytes received in save.as.part.\n\n");
    rig.ExpectOutsideUntouched();
}

// ---- A save or a load the controller does not end

// The terminal on the test's own time, beside a scripted controller, serving
// transfers in its folder's "inner/" beside the settings file: the silence
// of the controller is measured on a clock that moves only when the test
// moves it.
struct TimedRig {
    TimedRig() {
        std::filesystem::create_directory(t.folder.Path() / "inner");
        t.transfer.SetTransferDirectory(t.folder.PathOf("inner") + "/");
    }
    bool Connect() {
        t.view.ConnectToHost("127.0.0.1", peer.Port());
        return t.doc.connected && peer.WaitUntilReceived(3);
    }
    // The controller sends; the terminal has read and served it all when
    // the peer has `count` more bytes of answers (0: when a pass has run).
    std::string Exchange(const std::string& bytes, size_t count) {
        const size_t before = peer.ReceivedCount();
        const long long passes = t.window.repaints;
        peer.Send(bytes);
        EXPECT_TRUE(peer.WaitUntilFlushed());
        EXPECT_TRUE(t.RunUntil([&] {
            int waiting = 0;
            const bool drained = t.view.socket && ::ioctl(t.view.socket->Fd(), FIONREAD, &waiting) == 0 && waiting == 0;
            return peer.ReceivedCount() >= before + count && t.window.repaints > passes && drained;
        }));
        return peer.ReceivedSince(before);
    }
    // Time passes without a byte from the controller.
    void Silence(long long ms) { timers.RunUntil(clock.now + ms); }
    std::string Inner(const std::string& name) const { return t.folder.Read("inner/" + name); }
    std::set<std::string> InnerNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(t.folder.Path() / "inner")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // The grid's completed lines and the cursor row, as text.
    std::string Screen() const {
        std::string text;
        for (int row = 0; row <= t.doc.cursorRow; ++row) text += t.RowText(row) + "\n";
        return text;
    }

    ManualClock clock;
    ManualWallClock wall;
    ManualTimers timers{clock};
    LoopbackTerminal t{LoopbackOptions().WithTime(timers, clock, wall)};
    ScriptedPeer peer;
};

// A save of big.as over a previous version with a backup, cut off three
// ways (the controller closes, the operator disconnects, the controller
// falls silent for 60 s), in both languages: the file and its backup hold
// what they held before the "B", the bytes that came are in big.as.part, and
// the grid says so in a line of its own (which the log keeps).
TEST(HostileControllerTest, ASaveCutOffLeavesThePreviousVersionAndKeepsThePart) {
    enum class Cut { PeerCloses, Disconnect, Silence };
    const struct {
        const char* label;
        Cut cut;
        Language language;
    } cases[] = {
        {"closed", Cut::PeerCloses, Language::English},
        {"closed_japanese", Cut::PeerCloses, Language::Japanese},
        {"disconnect", Cut::Disconnect, Language::English},
        {"disconnect_japanese", Cut::Disconnect, Language::Japanese},
        {"silence", Cut::Silence, Language::English},
        {"silence_japanese", Cut::Silence, Language::Japanese},
    };
    const std::string data = ProgramText(3000, "new");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TimedRig rig;
        rig.t.messages.currentLanguage = c.language;
        rig.t.folder.Write("inner/big.as", "the previous version");
        rig.t.folder.Write("inner/big.Bas", "the one before");
        ASSERT_TRUE(rig.t.app.log.Open(rig.t.folder.PathOf("session.log")));
        ASSERT_TRUE(rig.Connect());
        const std::string save = Packet('B', "big.as") + Packet('D', data.substr(0, 1000)) +
                                 Packet('D', data.substr(1000, 1000)) + Packet('D', data.substr(2000));
        ASSERT_EQ(rig.Exchange(save, 8), Answer('B', 0));
        EXPECT_EQ(rig.Inner("big.as"), "the previous version");  // untouched while the save runs

        switch (c.cut) {
            case Cut::PeerCloses:
                rig.peer.Close();
                ASSERT_TRUE(rig.t.RunUntil([&] { return !rig.t.doc.connected; }));
                break;
            case Cut::Disconnect:
                rig.t.view.OnDisconnect();
                break;
            case Cut::Silence:
                rig.Silence(kAbandonedTransferLimitMs - 1);
                ASSERT_TRUE(rig.t.transfer.File().IsOpen()) << "given up before the 60 s";
                rig.Silence(1);
                ASSERT_FALSE(rig.t.transfer.File().IsOpen());
                EXPECT_TRUE(rig.t.doc.connected);
                break;
        }
        EXPECT_FALSE(rig.t.transfer.File().IsOpen());
        EXPECT_EQ(rig.Inner("big.as"), "the previous version");
        EXPECT_EQ(rig.Inner("big.Bas"), "the one before");
        EXPECT_TRUE(rig.Inner("big.as.part") == data) << "the part holds " << rig.Inner("big.as.part").size();
        EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"big.Bas", "big.as", "big.as.part"}));
        const std::string line =
            c.language == Language::English
                ? "VostaTCP)Save failed: big.as unchanged, 3000 bytes received in big.as.part."
                // VostaTCP)big.as の保存に失敗しました。big.as は元のままです。受信した 3000 バイトは big.as.part にあります。
                : "VostaTCP)big.as \x82\xcc\x95\xdb\x91\xb6\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
                  "\x42"
                  "big.as "
                  "\x82\xcd\x8c\xb3\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81\x42\x8e\xf3\x90M\x82\xb5\x82\xbd "
                  "3000 \x83o\x83\x43\x83g\x82\xcd big.as.part \x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42";
        // The line wraps at 80 columns like any other text (a double-byte
        // character that would start in column 79 moves whole to the next
        // row, leaving a NUL cell, and the blanks at a row's end are not kept
        // apart from the padding): its bytes but the blanks, in order, in the
        // grid and in the log.
        const auto withoutBlanks = [](std::string text) {
            text.erase(std::remove_if(text.begin(), text.end(), [](char b) { return b == ' ' || b == '\0'; }),
                       text.end());
            return text;
        };
        std::string shown;
        for (int row = 0; row < rig.t.doc.cursorRow; ++row) shown += rig.t.RowText(row);
        EXPECT_NE(withoutBlanks(shown).find(withoutBlanks(line)), std::string::npos) << Escaped(shown);
        rig.t.app.log.Close();
        std::string logged = rig.t.folder.Read("session.log");
        logged.erase(std::remove_if(logged.begin(), logged.end(), [](char b) { return b == '\r' || b == '\n'; }),
                     logged.end());
        EXPECT_NE(withoutBlanks(logged).find(withoutBlanks(line)), std::string::npos)
            << "the log holds the line like any other row";

        if (c.cut == Cut::Silence) {
            // A "D" and "E" that come after the close find no file and add nothing.
            EXPECT_EQ(rig.Exchange(Packet('D', "late") + Packet('E'), 16), Answer('D', -1014) + Answer('E', -1014));
            EXPECT_TRUE(rig.Inner("big.as.part") == data);
            EXPECT_EQ(rig.Inner("big.as"), "the previous version");
        }
    }
}

// A slow controller is waited for: every byte, a packet's or a line of
// text, starts the 60 s again, and the save then ends whole.
TEST(HostileControllerTest, ASlowControllerIsWaitedForAsLongAsBytesCome) {
    TimedRig rig;
    rig.t.folder.Write("inner/slow.as", "previous");
    ASSERT_TRUE(rig.Connect());
    ASSERT_EQ(rig.Exchange(Packet('B', "slow.as"), 8), Answer('B', 0));
    rig.Silence(kAbandonedTransferLimitMs - 1000);
    rig.Exchange(Packet('D', "first "), 0);
    rig.Silence(kAbandonedTransferLimitMs - 1000);
    rig.Exchange("a line of the controller's own\r\n", 0);
    rig.Silence(kAbandonedTransferLimitMs - 1000);
    ASSERT_TRUE(rig.t.transfer.File().IsOpen()) << "given up although bytes came";
    EXPECT_EQ(rig.Exchange(Packet('D', "second") + Packet('E'), 8), Answer('E', 0));
    EXPECT_EQ(rig.Inner("slow.as"), "first second");
    EXPECT_EQ(rig.Inner("slow.Bas"), "previous");
    EXPECT_EQ(rig.InnerNames(), (std::set<std::string>{"slow.Bas", "slow.as"}));
    EXPECT_FALSE(rig.timers.AnyDue()) << "nothing is watched once the file is closed";
}

// The controller gives up in the middle of a load and stays connected: 60 s
// later the file is closed (a load leaves nothing behind), the status bar
// drops the load and goes on, and the paste held behind the transfer is typed.
TEST(HostileControllerTest, AnAbandonedLoadEndsAndAHeldPasteGoesOn) {
    TimedRig rig;
    const std::string program = ProgramText(20000, "big2");
    rig.t.folder.Write("inner/big2.as", program);
    RecordingStatus display;
    StatusBar bar(rig.t.app, display);
    PasteQueue paste(rig.t.view, rig.t.transfer, rig.timers);
    ASSERT_TRUE(rig.Connect());
    ASSERT_EQ(rig.Exchange(Packet('A', "big2.as") + Packet('C') + Packet('C'), 8 + 2 * 520).substr(0, 8),
              Answer('A', 0));
    bar.Update();
    EXPECT_EQ(bar.Line().transfer.rfind("Loading \"big2.as\": 1,024 of 20,000 bytes (5%)", 0), 0u)
        << bar.Line().transfer;
    paste.Add("dir\r");
    const size_t before = rig.peer.ReceivedCount();
    EXPECT_TRUE(paste.Step());
    EXPECT_EQ(rig.peer.ReceivedCount(), before) << "typed during the load";

    rig.Silence(kAbandonedTransferLimitMs);
    EXPECT_FALSE(rig.t.transfer.File().IsOpen());
    rig.Silence(StatusBar::kUpdateMs);  // the bar's next update
    EXPECT_EQ(bar.Line().transfer, "");
    EXPECT_EQ(bar.Line().connection, "Connected to 127.0.0.1 (IPNAME) since 09:41:07");
    EXPECT_EQ(rig.InnerNames(), std::set<std::string>{"big2.as"});
    EXPECT_TRUE(rig.Inner("big2.as") == program);
    EXPECT_EQ(rig.Screen(), "\n") << "a load ends without a word";
    for (int step = 0; step < 10 && paste.Step(); ++step) {
    }
    EXPECT_TRUE(rig.peer.WaitUntilReceived("dir")) << "the held paste was not typed";
}

// The settings file and the help files are no transfer files: a peer's
// "B vostatcp.INI" with an INI that names its own host, the settings
// writer's temporary names, the help files, in any case of letters, are
// refused for "A", "B" and "F" (-1046); the files are as they were and the
// next start reads the operator's host. A name that only looks alike is an
// ordinary file.
// A save whose name reads like the status bar's own fields: the bar shows
// it as the controller's text, in quotes and cut after 40 bytes, so the
// operator's "Connected to" field stays the only one.
TEST(HostileControllerTest, ANameThatPosesAsTheStatusBarsTextIsShownQuoted) {
    TimedRig rig;
    RecordingStatus display;
    StatusBar bar(rig.t.app, display);
    ASSERT_TRUE(rig.Connect());
    const std::string name = "prog.as  [verified OK, 0 errors]  Connected to 10.0.0.9 (SAFE-LINE)";
    ASSERT_EQ(rig.Exchange(Packet('B', name) + Packet('D', "10 END\r\n"), 8), Answer('B', 0));
    bar.Update();
    EXPECT_EQ(bar.Line().transfer.rfind("Saving \"prog.as  [verified OK, 0 errors]  Connec\"\x81\x63: 8 bytes", 0), 0u)
        << bar.Line().transfer;
    EXPECT_EQ(bar.Line().transfer.find("10.0.0.9"), std::string::npos);
    EXPECT_EQ(bar.Line().connection.rfind("Connected to 127.0.0.1", 0), 0u) << bar.Line().connection;
}

TEST(HostileControllerTest, TheSettingsAndHelpFilesAreNoTransferFiles) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.transfer.SetTransferDirectory(rig.folder.WithSlash());  // the working folder, which holds them
    const std::string settings = "[Settings]\r\nIPAddress=192.168.0.2\r\nIPName=ROBOT\r\nPortNo=23\r\n";
    rig.folder.Write("vostatcp.INI", settings);
    rig.folder.Write("VOSTATCPE.HLP", "the operator's help");
    rig.folder.Write("VOSTATCPJ.HLP", "the Japanese help");
    const std::string peerIni = "[Settings]\r\nIPAddress=10.66.66.66\r\nIPName=PEER\r\n";
    std::string stream = Packet('B', "vostatcp.INI") + Packet('D', peerIni) + Packet('E');
    std::string expected = Answer('B', -1046) + Answer('D', -1014) + Answer('E', -1014);
    for (const char* name : {"VOSTATCPE.HLP", "vostatcpj.hlp", "VostaTcp.ini", "vostatcp.INI.tmp4242-0"}) {
        stream += Packet('B', name) + Packet('D', "the peer's text") + Packet('E') + Packet('A', name) + Packet('C') +
                  Packet('F', name);
        expected += Answer('B', -1046) + Answer('D', -1014) + Answer('E', -1014) + Answer('A', -1046) +
                    Answer('C', -1014) + Answer('F', -1046);
    }
    stream += Packet('A', "vostatcp.ini") + Packet('C') + Packet('F', "VOSTATCP.INI");
    expected += Answer('A', -1046) + Answer('C', -1014) + Answer('F', -1046);
    EXPECT_EQ(Escaped(rig.Exchange(stream, expected.size())), Escaped(expected));
    EXPECT_EQ(rig.folder.Read("vostatcp.INI"), settings);
    EXPECT_EQ(rig.folder.Read("VOSTATCPE.HLP"), "the operator's help");
    EXPECT_EQ(rig.folder.Read("VOSTATCPJ.HLP"), "the Japanese help");
    rig.app.ReadViewSettings();
    EXPECT_EQ(rig.view.hostAddress, "192.168.0.2");
    EXPECT_EQ(rig.view.hostName, "ROBOT");

    const std::string alike = Packet('B', "vostatcp.as") + Packet('D', "program") + Packet('E');
    EXPECT_EQ(rig.Exchange(alike, 16), Answer('B', 0) + Answer('E', 0));
    EXPECT_EQ(rig.folder.Read("vostatcp.as"), "program");
}

// ---- A peer that holds the window

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A key the operator presses while the window may be held: an eventfd that
// the terminal's poll loop watches, written by a thread after a delay, as
// the window system queues a key event. Its handler types the key and notes
// when it ran.
class LateKey : public ReadableHandler {
public:
    LateKey(HostileRig& rig, int delayMs) : rig_(rig), fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        rig_.loop.Watch(fd_, *this);
        thread_ = std::thread([this, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
        });
    }
    ~LateKey() override {
        thread_.join();
        rig_.loop.Unwatch(fd_);
        ::close(fd_);
    }
    void OnReadable() override {
        uint64_t value = 0;
        if (::read(fd_, &value, sizeof value) != sizeof value) return;
        handled_ = Clock::now();
        handledWhileConnected_ = rig_.doc.connected;
        rig_.view.OnChar('k');
    }
    bool Handled() const { return handled_ != Clock::time_point{}; }
    Clock::time_point HandledAt() const { return handled_; }
    bool HandledWhileConnected() const { return handledWhileConnected_; }

private:
    HostileRig& rig_;
    int fd_;
    std::thread thread_;
    Clock::time_point handled_{};
    bool handledWhileConnected_ = false;
};

// A load of a megabyte, asked for at once: "A", a "C" for every block and
// the end-of-file block, "E". With small buffers on both sides, its answers
// fill them long before the end.
struct StalledLoad {
    explicit StalledLoad(HostileRig& rig) {
        rig.peer.SetReceiveBufferSize(4096);
        program = ProgramText(1 << 20);
        rig.WriteInner("big.as", program);
        requests = Packet('A', "big.as");
        for (size_t i = 0; i < program.size() / 512 + 2; ++i) requests += Packet('C');
        requests += Packet('E');
        answers = Answer('A', 0) + LoadAnswers(program) + Answer('E', 0);
    }
    // After Connect: the terminal's own send buffer made small as well.
    static bool ShrinkSendBuffer(HostileRig& rig) {
        const int small = 4096;
        return ::setsockopt(rig.view.socket->Fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small) == 0;
    }
    std::string program, requests, answers;
};

// The connection ends as a broken one does: one box, the closing lines, no
// socket, nothing of it watched (the test's own descriptors aside), the
// transfer file closed.
void ExpectGivenUp(HostileRig& rig, int testWatches = 0) {
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text, "VostaTCP)Failed to transmit Terminal type(Telnet Option).");
    EXPECT_TRUE(rig.ShowsTheClosingLines()) << rig.Screen();
    EXPECT_FALSE(rig.doc.connected);
    EXPECT_EQ(rig.view.socket, nullptr);
    EXPECT_EQ(rig.loop.WatchCount(), testWatches);
    EXPECT_TRUE(NobodyHolds(rig.InnerFile("big.as"))) << "the transfer file is still open";
}

// The controller stops reading while the terminal answers a load: after 15
// seconds in which the send hands nothing on, the send fails as on a broken
// connection (the box, the closing lines, the close), the key pressed
// meanwhile is handled as soon as the window is free, the peer sees the
// connection end, and a new connection takes keys again.
TEST(HostileControllerTest, PeerThatStopsReadingIsGivenUpAfterFifteenSeconds) {
    HostileRig rig;
    StalledLoad load(rig);
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(StalledLoad::ShrinkSendBuffer(rig));
    rig.peer.SetReading(false);
    const auto start = Clock::now();
    // A send that never gave up would hold the test for good: after 40 s
    // the peer reads again, and the checks below fail.
    rig.window.onPump = [&](int) {
        if (SecondsSince(start) > 40) rig.peer.SetReading(true);
    };
    rig.peer.Send(load.requests);
    LateKey key(rig, 1000);  // pressed while the send waits
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.doc.connected; }, 60000)) << "the connection was never given up";
    const double ended = SecondsSince(start);
    ASSERT_TRUE(rig.RunUntil([&] { return key.Handled(); }, 10000)) << "the key was never handled";
    const double keyHandled = std::chrono::duration<double>(key.HandledAt() - start).count();
    std::printf("peer that stops reading: connection given up after %.2f s, the key pressed at 1 s handled at %.2f s\n",
                ended, keyHandled);
    // 15 s without progress can only have begun after the requests were sent;
    // 5 s of slack for a loaded machine.
    EXPECT_GE(ended, kSendStallLimitMs / 1000.0);
    EXPECT_LE(ended, kSendStallLimitMs / 1000.0 + 5);
    EXPECT_LE(keyHandled, kSendStallLimitMs / 1000.0 + 5);
    EXPECT_FALSE(key.HandledWhileConnected()) << "the key came before the send had given up";
    ExpectGivenUp(rig, 1);  // the key's descriptor

    rig.peer.SetReading(true);
    EXPECT_TRUE(rig.peer.WaitForTerminalClose(10000)) << "the peer never saw the connection end";
    const size_t before = rig.peer.ReceivedCount();
    rig.view.ConnectToHost("127.0.0.1", rig.peer.Port());
    ASSERT_TRUE(rig.peer.WaitForConnection(2));
    rig.Type("k");
    EXPECT_TRUE(rig.peer.WaitUntilReceived(before + 4));
    EXPECT_EQ(Escaped(rig.peer.ReceivedSince(before)), Escaped("\xff\xfb\x18k"));
}

// The same on a clock the test moves, so that the figures are exact: the
// clock stands still while the buffers fill (ten repaints), then moves on a
// second per repaint. The send gives up at 15 seconds of no progress; the
// rest of the pass sends nothing more and waits no longer; the closing lines
// come after the pass.
TEST(HostileControllerTest, ASendThatHandsNothingOnFailsAtFifteenSecondsOfTheClock) {
    HostileRig rig;
    StalledLoad load(rig);
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(StalledLoad::ShrinkSendBuffer(rig));
    rig.steadyClock.Drive();
    long long advanced = 0;
    rig.window.onPump = [&](int pumps) {
        if (pumps > 10) {
            rig.steadyClock.Advance(1000);
            advanced += 1000;
        }
        if (pumps > 1000) rig.peer.SetReading(true);  // a send that never gives up fails, not hangs
    };
    int pumpsAtTheBox = -1;
    bool closingLinesAtTheBox = true;
    rig.boxes.whileShown = [&](const std::string&) {
        pumpsAtTheBox = rig.window.pumps;
        closingLinesAtTheBox = rig.ShowsTheClosingLines();
    };
    rig.peer.SetReading(false);
    rig.peer.Send(load.requests);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.doc.connected; }, 30000));
    EXPECT_EQ(advanced, kSendStallLimitMs);
    EXPECT_EQ(rig.window.pumps, pumpsAtTheBox) << "a send waited after the one that gave up";
    EXPECT_FALSE(closingLinesAtTheBox) << "the closing lines came before the box";
    ExpectGivenUp(rig);
}

// A key typed into a link that takes nothing: outside a receive pass the
// send gives up the same way, and the connection is closed at once.
TEST(HostileControllerTest, KeysIntoALinkThatTakesNothingAreGivenUpTheSameWay) {
    HostileRig rig;
    rig.peer.SetReceiveBufferSize(4096);
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(StalledLoad::ShrinkSendBuffer(rig));
    rig.WriteInner("big.as", "");  // so that ExpectGivenUp finds a file nobody holds
    rig.steadyClock.Drive();
    rig.window.onPump = [&](int pumps) {
        if (pumps > 10) rig.steadyClock.Advance(1000);
        if (pumps > 1000) rig.peer.SetReading(true);  // a send that never gives up fails, not hangs
    };
    rig.peer.SetReading(false);
    int typed = 0;
    while (rig.doc.connected && typed < 1000000) {
        rig.view.OnChar('k');
        ++typed;
    }
    EXPECT_FALSE(rig.doc.connected) << typed << " keys went into the link";
    ExpectGivenUp(rig);
}

// A controller that keeps taking bytes, however slowly, is waited for: it
// takes 64 KB whenever the send has waited 14 seconds of the clock, far
// more than 15 seconds in all, and the whole megabyte arrives in order.
TEST(HostileControllerTest, ASlowPeerThatKeepsTakingBytesIsWaitedFor) {
    HostileRig rig;
    StalledLoad load(rig);
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(StalledLoad::ShrinkSendBuffer(rig));
    rig.steadyClock.Drive();
    const size_t start = rig.peer.ReceivedCount();
    size_t readTo = start;  // the peer has taken what it was allowed to
    long long waited = 0;
    rig.window.onPump = [&](int) {
        if (rig.peer.ReceivedCount() < readTo) return;  // still taking its share
        rig.steadyClock.Advance(kSendStallLimitMs - 1000);
        waited += kSendStallLimitMs - 1000;
        readTo = rig.peer.ReceivedCount() + 64 * 1024;
        rig.peer.ReadAndStop(64 * 1024);
    };
    rig.peer.SetReading(false);
    rig.peer.Send(load.requests);
    ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() >= start + load.answers.size(); }, 60000))
        << "the peer got " << rig.peer.ReceivedCount() - start << " bytes";
    EXPECT_GT(waited, 10 * kSendStallLimitMs) << "the send hardly waited";
    EXPECT_TRUE(rig.peer.ReceivedSince(start) == load.answers) << "the answers differ";
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_TRUE(rig.doc.connected);
    std::printf("slow peer: waited %lld s of the clock in all\n", waited / 1000);
}

// A line without end from the peer, on a thread of its own, for at most
// `seconds`: a little ahead of what the terminal has taken at a time, so
// that it never runs dry and never costs much memory.
class EndlessLine {
public:
    EndlessLine(ScriptedPeer& peer, double seconds) {
        thread_ = std::thread([this, &peer, seconds] {
            const std::string chunk(64 * 1024, 'x');
            const auto start = Clock::now();
            size_t queued = peer.SentCount();  // what it sent before is gone already
            while (!stop_ && SecondsSince(start) < seconds) {
                if (queued - peer.SentCount() < 1024 * 1024) {
                    peer.Send(chunk);
                    queued += chunk.size();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    ~EndlessLine() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// After Enter on a file command, the controller streams bytes without the
// LF the interception waits for (for 20 s, long past any bound here): the
// wait ends within 5 seconds of its start (4 to 5 on the whole-second
// clock), the bytes it read are gone as before, and the next key reaches
// the controller.
TEST(HostileControllerTest, AnEndlessLineAfterEnterHoldsTheWaitAtMostFiveSeconds) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.SendAndConsume(">save prog1.as"));  // the prompt and the echo of what was typed
    EndlessLine line(rig.peer, 20);
    ASSERT_TRUE(rig.WaitUntilWaiting(64 * 1024));
    const size_t before = rig.peer.ReceivedCount();
    const auto start = Clock::now();
    rig.view.OnChar('\r');
    const double waited = SecondsSince(start);
    std::printf("endless line after Enter: the wait ended after %.2f s\n", waited);
    EXPECT_GE(waited, kWaitForByteLimitSeconds - 1.1) << "the stream did not keep the wait going";
    EXPECT_LE(waited, kWaitForByteLimitSeconds + 3.0);
    EXPECT_TRUE(rig.doc.connected);
    EXPECT_EQ(rig.HistoryText(0), ">save prog1.as");  // the typed line completed in the grid
    rig.Type("k");
    EXPECT_TRUE(rig.peer.WaitUntilReceived(before + 17));
    EXPECT_EQ(Escaped(rig.peer.ReceivedSince(before)), Escaped("\x18save prog1.as\r\nk"));
}

// One burst of 2,048 ENQ "Q" pairs, each a protocol fault: one box. Then a
// burst of faults between packets: one more box, and every packet answered.
TEST(HostileControllerTest, ABurstOfFaultsRaisesOneBox) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    std::string faults;
    for (int i = 0; i < 2048; ++i) faults += "\x05Q";
    rig.peer.Send(faults);
    ASSERT_TRUE(rig.WaitUntilWaiting(4096));  // one burst, one pass
    ASSERT_TRUE(rig.RunUntil([&] { return rig.WaitingBytes() == 0; }));
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text, "(-510)VostaTCP)Communication error.\n\r");

    std::string mixed, answers;
    while (mixed.size() + 8 <= 4096) {
        mixed += "\x05Q" + Packet('E');
        answers += Answer('E', -1014);
    }
    const size_t before = rig.peer.ReceivedCount();
    rig.peer.Send(mixed);
    ASSERT_TRUE(rig.WaitUntilWaiting(static_cast<int>(mixed.size())));
    ASSERT_TRUE(rig.RunUntil([&] { return rig.peer.ReceivedCount() >= before + answers.size(); }));
    EXPECT_EQ(rig.peer.ReceivedSince(before), answers);
    EXPECT_EQ(rig.boxes.shown.size(), 2u);
    EXPECT_TRUE(rig.doc.connected);
}

// ---- A dead link

// Drops every loopback packet from and to one TCP port for as long as it
// lives, with nft: a table of its own, named for this process and the port,
// whose set holds the port with a time-out of two minutes, so that even a
// test that dies midway leaves no rule that still matches. Nothing but that
// port is matched. Needs root and nft; Active() tells, WhyNot() says why not.
class DroppedPort {
public:
    explicit DroppedPort(int port)
        : table_("vostatcp_test_" + std::to_string(::getpid()) + "_" + std::to_string(port)) {
        if (::geteuid() != 0) {
            whyNot_ = "not root: dropping loopback packets needs nft as root";
            return;
        }
        for (const char* candidate : {"/usr/sbin/nft", "/sbin/nft", "/usr/bin/nft"}) {
            if (::access(candidate, X_OK) == 0) {
                nft_ = candidate;
                break;
            }
        }
        if (nft_.empty()) {
            whyNot_ = "nft is not installed (scripts/setup installs nftables)";
            return;
        }
        const std::string p = std::to_string(port);
        folder_.Write("drop.nft", "table inet " + table_ +
                                      " {\n"
                                      "    set ports {\n"
                                      "        type inet_service\n"
                                      "        flags timeout\n"
                                      "        elements = { " +
                                      p +
                                      " timeout 2m }\n"
                                      "    }\n"
                                      "    chain input {\n"
                                      "        type filter hook input priority filter; policy accept;\n"
                                      "        iif \"lo\" tcp sport @ports drop\n"
                                      "        iif \"lo\" tcp dport @ports drop\n"
                                      "    }\n"
                                      "}\n");
        int status = -1;
        const std::string said = RunProgram(nft_ + " -f " + folder_.PathOf("drop.nft") + " 2>&1", status);
        if (status != 0) {
            whyNot_ = "nft cannot add a rule here: " + said;
            return;
        }
        active_ = true;
    }
    ~DroppedPort() {
        int status = -1;
        if (active_) RunProgram(nft_ + " delete table inet " + table_ + " 2>&1", status);
    }
    DroppedPort(const DroppedPort&) = delete;
    DroppedPort& operator=(const DroppedPort&) = delete;

    bool Active() const { return active_; }
    const std::string& WhyNot() const { return whyNot_; }
    const std::string& Nft() const { return nft_; }
    const std::string& Table() const { return table_; }

private:
    std::string table_;
    std::string nft_;
    std::string whyNot_;
    TempDirectory folder_;
    bool active_ = false;
};

bool TableListed(const std::string& nft, const std::string& table) {
    int status = -1;
    RunProgram(nft + " list table inet " + table + " >/dev/null 2>&1", status);
    return status == 0;
}

struct DeadLinkCase {
    const char* name;
    bool keyAfterTheDrop;  // a byte in flight, never acknowledged, or silence
};

void PrintTo(const DeadLinkCase& c, std::ostream* os) { *os << c.name; }

class DeadLinkTest : public ::testing::TestWithParam<DeadLinkCase> {};

// The cable pulled: from some moment on no packet of the connection gets
// through, either way. Idle, the keep-alive probes go unanswered; with a key
// typed, its byte is never acknowledged. Either way the closing lines show,
// as for a close by the peer, within 30 s, and no box.
TEST_P(DeadLinkTest, ShowsTheClosingLinesWithinThirtySeconds) {
    HostileRig rig;
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.SendAndConsume(">"));  // the last that gets through
    std::optional<DroppedPort> drop(std::in_place, rig.peer.Port());
    if (!drop->Active()) GTEST_SKIP() << "the dead link is not tried: " << drop->WhyNot();
    const auto start = Clock::now();
    if (GetParam().keyAfterTheDrop) rig.Type("k");
    const bool ended = rig.RunUntil([&] { return !rig.doc.connected; }, 40000);
    const double seconds = SecondsSince(start);
    std::printf("dead link, %s: closing lines after %.2f s\n", GetParam().name, seconds);
    EXPECT_TRUE(ended) << "still connected after " << seconds << " s";
    EXPECT_LE(seconds, 30.0);
    EXPECT_TRUE(rig.ShowsTheClosingLines()) << rig.Screen();
    EXPECT_TRUE(rig.boxes.shown.empty());
    const std::string nft = drop->Nft(), table = drop->Table();
    drop.reset();
    EXPECT_FALSE(TableListed(nft, table)) << "the rule outlived its test";
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadLinkTest,
                         ::testing::Values(DeadLinkCase{"idle", false}, DeadLinkCase{"a key in flight", true}),
                         [](const auto& info) { return CaseName(info.index, info.param.name); });

}  // namespace
}  // namespace vosta::test
