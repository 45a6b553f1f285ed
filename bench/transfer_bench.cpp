// Save and load of a 1 MB program between the terminal core and a controller
// over a real loopback TCP connection, beside the raw loopback throughput of
// the same machine as the ceiling, and the terminal's own time per "C"
// request of a load.
//
// The controller side runs in this program on a thread of its own and speaks
// the controller's packets: ENQ STX command data ETB, answered by STX command,
// the five-character result, the block of a "C", ETB. The terminal side is the
// tests' loopback terminal: the core as the application wires it, the view,
// its socket notifications on a poll loop, the receive interpreter and the
// transfer protocol, writing and reading a file in a temporary folder
// (VOSTA_BENCH_DIR chooses the folder's parent; the system's temporary folder
// by default).
//
//   build/release/bench/transfer_bench [--benchmark_filter=...]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackListener.h"
#include "support/LoopbackTerminal.h"
#include "support/TransferPackets.h"

namespace {

using namespace vosta;
using test::Answer;
using test::Packet;

constexpr size_t kProgramBytes = 1 << 20;
constexpr int kConnectWaitMs = 10000;  // for the terminal's or the raw client's connection
constexpr char kStxChar = 0x02;
constexpr char kEtbChar = 0x17;
constexpr char kSubChar = 0x1A;
// Answers to "C" for a 1 MB file: 2048 full blocks, the empty block at the
// end of the file, the block holding SUB alone.
constexpr int kLoadRequests = static_cast<int>(kProgramBytes / kTransferBlockSize) + 2;

// Program text: no NUL (a block ends at its first NUL) and no ETB.
std::string ProgramText() {
    std::string text;
    for (int line = 0; text.size() < kProgramBytes; ++line) {
        text += "  JMOVE point" + std::to_string(line) + " SPEED 100 ACCURACY 1\r\n";
    }
    text.resize(kProgramBytes);
    return text;
}

// ---- Sockets

void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// Throws what went wrong when the listener did not come up.
void RequireListening(const test::LoopbackListener& listener) {
    if (!listener.IsListening()) throw std::runtime_error(listener.Problem());
}

int ConnectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("connect");
    return fd;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Blocking reads through a buffer, for the controller side and the raw peers.
class Reader {
public:
    explicit Reader(int fd) : fd_(fd) {}
    // Appends up to and including the next `end` byte; false at the end of the stream.
    bool ReadThrough(char end, std::string& out) {
        for (;;) {
            for (; pos_ < len_; ++pos_) {
                out += buffer_[pos_];
                if (buffer_[pos_] == end) {
                    ++pos_;
                    return true;
                }
            }
            if (!Fill()) return false;
        }
    }
    bool ReadExactly(size_t count, size_t readSize = kBufferSize) {
        while (count > 0) {
            if (pos_ == len_ && !Fill(readSize)) return false;
            const size_t n = std::min(count, len_ - pos_);
            pos_ += n;
            count -= n;
        }
        return true;
    }

private:
    bool Fill(size_t readSize = kBufferSize) {
        const ssize_t n = ::recv(fd_, buffer_, std::min(readSize, kBufferSize), 0);
        if (n <= 0) return false;
        pos_ = 0;
        len_ = static_cast<size_t>(n);
        return true;
    }
    static constexpr size_t kBufferSize = 65536;
    int fd_;
    char buffer_[kBufferSize];
    size_t pos_ = 0;
    size_t len_ = 0;
};

// ---- The controller side

// Runs one transfer at a time on its own thread, on the connection the
// terminal opened to it.
class Controller {
public:
    enum class Job { None, Save, Load, Quit };

    Controller(test::LoopbackListener& listener, std::string program, size_t saveBlock)
        : listener_(listener), program_(std::move(program)) {
        for (size_t at = 0; at < program_.size(); at += saveBlock) {
            saveData_ += Packet('D', program_.substr(at, saveBlock));
        }
        saveData_ += Packet('E');
        thread_ = std::thread([this] { Run(); });
    }
    ~Controller() {
        Post(Job::Quit);
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    void Post(Job job) {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        done_ = false;
        changed_.notify_all();
    }
    bool IsDone() {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }
    // The transfer's outcome once its last answer arrived: empty, or what went wrong.
    std::string WaitDone() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return done_; });
        return failure_;
    }

private:
    void Run() {
        fd_ = listener_.Accept(kConnectWaitMs, SOCK_CLOEXEC);  // -1: every job fails on its first send
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Reader reader(fd_);
        reader.ReadExactly(3);  // IAC WILL TERMINAL-TYPE
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return job_ != Job::None; });
                job = job_;
                job_ = Job::None;
            }
            if (job == Job::Quit) return;
            std::string failure = job == Job::Save ? Save(reader) : Load(reader);
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::move(failure);
            done_ = true;
            changed_.notify_all();
        }
    }

    // The answer to `command`, which must carry the result 0.
    std::string Expect(Reader& reader, char command, std::string& answer) {
        answer.clear();
        if (!reader.ReadThrough(kEtbChar, answer)) return "connection closed";
        if (answer.size() < 8 || answer[0] != kStxChar || answer[1] != command || answer.substr(2, 5) != "    0") {
            return std::string("unexpected answer to ") + command + ": " + answer.substr(0, 16);
        }
        return {};
    }

    std::string Save(Reader& reader) {
        std::string answer;
        const std::string open = Packet('B', "bench.as");
        if (!SendAll(fd_, open.data(), open.size())) return "send failed";
        if (auto failure = Expect(reader, 'B', answer); !failure.empty()) return failure;
        if (!SendAll(fd_, saveData_.data(), saveData_.size())) return "send failed";
        return Expect(reader, 'E', answer);  // a failed "D" would come first and fail here
    }

    std::string Load(Reader& reader) {
        std::string answer;
        const std::string open = Packet('A', "bench.as");
        if (!SendAll(fd_, open.data(), open.size())) return "send failed";
        if (auto failure = Expect(reader, 'A', answer); !failure.empty()) return failure;
        const std::string request = Packet('C');
        size_t received = 0;
        for (;;) {
            if (!SendAll(fd_, request.data(), request.size())) return "send failed";
            if (auto failure = Expect(reader, 'C', answer); !failure.empty()) return failure;
            const size_t block = answer.size() - 8;
            if (block == 1 && answer[7] == kSubChar) break;
            received += block;
        }
        const std::string close = Packet('E');
        if (!SendAll(fd_, close.data(), close.size())) return "send failed";
        if (auto failure = Expect(reader, 'E', answer); !failure.empty()) return failure;
        return received == program_.size() ? std::string() : "loaded " + std::to_string(received) + " bytes";
    }

    test::LoopbackListener& listener_;
    int fd_ = -1;
    std::string program_;
    std::string saveData_;  // every "D" of the save, then "E"
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Job job_ = Job::None;
    bool done_ = false;
    std::string failure_;
};

// ---- The terminal side

// The parent of the terminal's folder: VOSTA_BENCH_DIR, or (empty) the system's temporary folder.
std::filesystem::path BenchFolderParent() {
    const char* parent = std::getenv("VOSTA_BENCH_DIR");
    return parent && *parent ? std::filesystem::path(parent) : std::filesystem::path();
}

// The loopback terminal connected to the controller side; its folder is the
// transfer directory.
struct ControllerLoopback : test::LoopbackTerminal {
    ControllerLoopback(const std::string& program, size_t saveBlock)
        : LoopbackTerminal(test::LoopbackOptions().FolderIn(BenchFolderParent())),
          controller(listener, program, saveBlock) {
        RequireListening(listener);
        view.ConnectToHost("127.0.0.1", listener.Port());
    }
    ~ControllerLoopback() {
        view.Disconnect();  // before the controller's thread ends
    }

    // One transfer: the controller starts it, the terminal serves it up to
    // its "E", the controller has the last answer. Empty, or what went wrong.
    std::string Run(Controller::Job job) {
        controller.Post(job);
        if (!loop.RunUntil([&] { return controller.IsDone(); }, 60000))
            return "the controller never had the last answer";
        return controller.WaitDone();
    }

    test::LoopbackListener listener{0, 1};
    Controller controller;
};

// Save: the controller sends "B", the program in "D" blocks of range(0) bytes
// and "E"; the terminal writes the file (flushed to the disk every 8192 bytes).
void BM_SaveOneMegabyte(benchmark::State& state) {
    const std::string program = ProgramText();
    ControllerLoopback t(program, static_cast<size_t>(state.range(0)));
    if (!t.app.doc.connected) return state.SkipWithError("not connected");
    for (auto _ : state) {
        if (const std::string failure = t.Run(Controller::Job::Save); !failure.empty()) {
            return state.SkipWithError(failure.c_str());
        }
    }
    if (t.folder.Read("bench.as") != program) return state.SkipWithError("the saved file differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kProgramBytes));
}

// Load: "A", one "C" after each answer until the SUB block, "E".
void BM_LoadOneMegabyte(benchmark::State& state) {
    const std::string program = ProgramText();
    ControllerLoopback t(program, 512);
    t.folder.Write("bench.as", program);
    if (!t.app.doc.connected) return state.SkipWithError("not connected");
    for (auto _ : state) {
        if (const std::string failure = t.Run(Controller::Job::Load); !failure.empty()) {
            return state.SkipWithError(failure.c_str());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kProgramBytes));
    state.counters["per_C"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLoadRequests,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- The ceilings: the same loopback without the terminal

struct RawPair {
    RawPair() {
        test::LoopbackListener listener(0, 1);
        RequireListening(listener);
        client = ConnectTo(listener.Port());
        server = listener.Accept(kConnectWaitMs, SOCK_CLOEXEC);
        if (server < 0) throw std::runtime_error(listener.Problem());
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawPair() {
        ::close(client);
        if (peer.joinable()) peer.join();
        ::close(server);
    }
    int client;
    int server;
    std::thread peer;
};

// 1 MB one way, read in range(0)-byte reads (4096 is the terminal's burst).
void BM_LoopbackStream(benchmark::State& state) {
    RawPair pair;
    const std::string program = ProgramText();
    pair.peer = std::thread([&] {
        Reader reader(pair.server);
        while (reader.ReadExactly(1)) {  // one byte asks for the next megabyte
            if (!SendAll(pair.server, program.data(), program.size())) return;
        }
    });
    Reader reader(pair.client);
    const size_t readSize = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        if (!SendAll(pair.client, "g", 1) || !reader.ReadExactly(kProgramBytes, readSize)) {
            return state.SkipWithError("stream broken");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kProgramBytes));
}

// A load's exchange without the terminal: 2050 requests of 4 bytes, each
// answered by 520 bytes (STX "C" "    0", 512 bytes, ETB) from a peer that
// reads nothing from a disk.
void BM_LoopbackRequestAnswer(benchmark::State& state) {
    RawPair pair;
    const std::string request = Packet('C');
    const std::string answer = Answer('C', 0, std::string(kTransferBlockSize, 'x'));
    pair.peer = std::thread([&] {
        Reader reader(pair.server);
        std::string got;
        while (reader.ReadThrough(kEtbChar, got)) {
            got.clear();
            if (!SendAll(pair.server, answer.data(), answer.size())) return;
        }
    });
    Reader reader(pair.client);
    std::string got;
    for (auto _ : state) {
        for (int i = 0; i < kLoadRequests; ++i) {
            got.clear();
            if (!SendAll(pair.client, request.data(), request.size()) || !reader.ReadThrough(kEtbChar, got)) {
                return state.SkipWithError("exchange broken");
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kProgramBytes));
    state.counters["per_C"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLoadRequests,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- The terminal's own time per "C"

// Hands out prepared bursts as the socket would, and takes the answers,
// checking each "C" answer and adding up the block bytes.
class FedLink : public StreamSocket {
public:
    void SetWaitHook(std::function<void()>) override {}
    bool Create() override { return true; }
    void SetKeepAlive(const DeadLinkLimits&) override {}
    void SetSendStallLimit(MillisecondClock&, int) override {}  // a send here never waits
    bool Connect(const char*, int) override { return true; }
    int Receive(uint8_t* buffer, int count) override {
        const int n = std::min(count, static_cast<int>(burst.size()));
        std::memcpy(buffer, burst.data(), static_cast<size_t>(n));
        return n;
    }
    Readable Peek() const override { return Readable::Data; }
    void ShutdownSend() override {}
    void Close() override {}
    int Fd() const override { return -1; }
    int Send(const uint8_t* data, int count) override {
        if (count >= 8 && data[1] == 'C') {
            ++blockAnswers;
            if (std::memcmp(data + 2, "    0", 5) != 0) ++failures;
            blockBytes += count - 8;
            lastWasSub = count == 9 && data[7] == kSub;
        }
        return count;
    }
    std::string burst;
    long long blockAnswers = 0;
    long long blockBytes = 0;
    long long failures = 0;
    bool lastWasSub = false;
};

// Makes the one fed connection and keeps it in reach.
class FedSockets : public SocketFactory {
public:
    std::unique_ptr<StreamSocket> NewSocket() override {
        auto socket = std::make_unique<FedLink>();
        last = socket.get();
        return socket;
    }
    FedLink* last = nullptr;
};

// One load of a 1 MB file fed straight into the receive interpreter: a burst
// with "A", bursts of 1024 "C" requests (4096 bytes, a full burst each) until
// the file's SUB block, then "E". The time per "C" includes the file's open,
// its 128 chunk reads and its close.
void BM_TerminalTimePerCRequest(benchmark::State& state) {
    FedSockets sockets;
    test::LoopbackTerminal t(test::LoopbackOptions().FolderIn(BenchFolderParent()).WithSockets(sockets));
    VostaTerminal& app = t.app;
    const std::string program = ProgramText();
    t.folder.Write("bench.as", program);
    app.view.ConnectToHost("fed", 23);
    if (sockets.last == nullptr || !app.doc.connected) return state.SkipWithError("not connected");
    FedLink& link = *sockets.last;
    TransferProtocol& protocol = app.transfer;

    std::vector<std::string> bursts = {Packet('A', "bench.as")};
    std::string requests;
    for (int i = 0; i < kLoadRequests; ++i) requests += Packet('C');
    requests += Packet('E');
    for (size_t at = 0; at < requests.size(); at += kReceiveBufferSize) {
        bursts.push_back(requests.substr(at, kReceiveBufferSize));
    }

    for (auto _ : state) {
        link.blockAnswers = link.blockBytes = 0;
        for (const std::string& burst : bursts) {
            link.burst = burst;
            app.view.ProcessReceive();
        }
        if (link.blockAnswers != kLoadRequests || link.blockBytes != static_cast<long long>(kProgramBytes) + 1 ||
            !link.lastWasSub || link.failures != 0 || protocol.File().IsOpen()) {
            return state.SkipWithError("the answers do not hold the file");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kProgramBytes));
    state.counters["per_C"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLoadRequests,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LoopbackStream)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoopbackRequestAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOneMegabyte)->Arg(256)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TerminalTimePerCRequest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
