// Key to echoed pixels of the real window on an X display: a key goes in
// through XTest and the screen is read back through XGetImage until the
// echoed character shows. The program is also the controller the terminal
// connects to: it echoes each typed character at row 1, column 1, and on
// the streaming case sends cursor-addressed lines into rows 3 to 24 at a
// steady rate, so the echo competes with bulk output painted once a frame.
//
// scripts/bench-key-echo runs it on a private display: it starts this
// program, which prints "listening PORT" and waits; starts vostatcp for that
// port and connects it from the Com menu; the program then takes the focused
// window's keys. Flags of its own (besides Google Benchmark's):
//   --keys=N             keys per case (default 300)
//   --stream_rate=BYTES  bytes a second of the stream (default 1048576)
//
// The echo's place on the screen is found first, without a stream: "a" and
// "b" are typed and the pixels that differ between the two screens are the
// echo. Each measured key then types the other letter and waits for exactly
// its pixels. The pause between keys is random (80 to 200 ms), so that keys
// fall on every phase of the window's frame.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ScreenEcho.h"
#include "support/LoopbackListener.h"

namespace {

using namespace vosta::bench;
using Clock = std::chrono::steady_clock;

constexpr int kFirstStreamRow = 3;
constexpr int kLastStreamRow = 24;
constexpr int kStreamTextColumns = 79;  // short of the last column: no wrap, no scroll

int g_keys = 300;
long g_streamRate = 1 << 20;

// ---- the controller

class EchoStreamController {
public:
    // Listens on 127.0.0.1 at an ephemeral port; 0 when that fails (Problem() says why).
    int Listen() {
        listener_.emplace(0, 1);
        return listener_->Port();
    }
    const std::string& Problem() const { return listener_->Problem(); }

    // Waits for the terminal, at most timeoutMs; then serves it on a thread.
    bool Accept(int timeoutMs) {
        peer_ = listener_->Accept(timeoutMs, SOCK_CLOEXEC);
        if (peer_ < 0) return false;
        const int on = 1;
        ::setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        thread_ = std::thread([this] { Serve(); });
        return true;
    }

    void Stream(bool on) { streaming_ = on; }
    long long Echoed() const { return echoed_; }

    ~EchoStreamController() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (peer_ >= 0) ::close(peer_);
    }

private:
    void Serve() {
        std::string out;
        uint64_t streamed = 0, lineNumber = 0;
        Clock::time_point streamStart;
        bool wasStreaming = false;
        while (!stop_) {
            pollfd p{peer_, POLLIN, 0};
            const int ready = ::poll(&p, 1, streaming_ ? 1 : 10);
            if (ready < 0) return;
            out.clear();
            if (ready == 1) {
                char in[512];
                const ssize_t n = ::recv(peer_, in, sizeof in, 0);
                if (n <= 0) return;
                for (ssize_t i = 0; i < n; ++i) Take(static_cast<uint8_t>(in[i]), out);
            }
            if (streaming_ != wasStreaming) {
                wasStreaming = streaming_;
                streamStart = Clock::now();
                streamed = 0;
            }
            if (wasStreaming) {
                const double seconds = std::chrono::duration<double>(Clock::now() - streamStart).count();
                const auto due = static_cast<uint64_t>(seconds * static_cast<double>(g_streamRate));
                while (streamed < due) {
                    const size_t before = out.size();
                    const int row =
                        kFirstStreamRow + static_cast<int>(lineNumber % (kLastStreamRow - kFirstStreamRow + 1));
                    char head[32];
                    std::snprintf(head, sizeof head, "\x1b[%d;1H%010llu ", row,
                                  static_cast<unsigned long long>(lineNumber));
                    std::string line = head;
                    line.append(kStreamTextColumns - 11, static_cast<char>('A' + lineNumber % 26));
                    out += line;
                    streamed += out.size() - before;
                    ++lineNumber;
                }
            }
            if (!out.empty() && !SendAll(out)) return;
        }
    }

    // The terminal's Telnet commands (its offer of TERMINAL-TYPE) are left
    // unanswered; each printable character is echoed at row 1, column 1.
    void Take(uint8_t b, std::string& out) {
        if (!telnet_.IsData(b) || b < 0x20 || b >= 0x7F) return;
        out += "\x1b[1;1H";
        out += static_cast<char>(b);
        ++echoed_;
    }

    bool SendAll(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(peer_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    std::optional<vosta::test::LoopbackListener> listener_;
    int peer_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> streaming_{false};
    std::atomic<long long> echoed_{0};
    TelnetData telnet_;
};

// ---- the display

struct Echo {
    Display* display = nullptr;
    EchoStreamController controller;
    KeyCode keys[2] = {0, 0};  // "a", "b"
    ScreenRect region;
    std::vector<uint32_t> shown[2];  // the region with each letter echoed
    int last = 1;                    // the letter shown now
};

Echo g_echo;

// Types "a" and "b" and finds the pixels that differ: where the echo shows.
bool Calibrate(Echo& e) {
    if (!FindEchoPlace(e.display, e.keys, e.region, e.shown)) return false;
    e.last = 0;
    return true;
}

void KeyToEcho(benchmark::State& state, bool streaming) {
    Echo& e = g_echo;
    e.controller.Stream(streaming);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the stream under way
    std::mt19937 random(19);
    std::uniform_int_distribution<int> pauseMs(80, 200);
    std::vector<double> latencies;
    for (auto _ : state) {
        const int letter = 1 - e.last;
        XSync(e.display, False);
        const Clock::time_point typed = Clock::now();
        Type(e.display, e.keys[letter]);
        bool seen = false;
        while (Clock::now() - typed < std::chrono::seconds(2)) {
            if (Grab(e.display, DefaultRootWindow(e.display), e.region) == e.shown[letter]) {
                seen = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - typed).count();
        if (!seen) {
            state.SkipWithError("the echo did not show within 2 s");
            break;
        }
        e.last = letter;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1e3);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
    }
    e.controller.Stream(false);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p90_ms"] = Percentile(latencies, 0.90);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    if (streaming) state.counters["stream_MiB_s"] = static_cast<double>(g_streamRate) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--keys=", 0) == 0) {
            g_keys = std::max(1, std::atoi(arg.c_str() + 7));
        } else if (arg.rfind("--stream_rate=", 0) == 0) {
            g_streamRate = std::max(1L, std::atol(arg.c_str() + 14));
        } else {
            std::fprintf(stderr, "key_echo_bench: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    Echo& e = g_echo;
    e.display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!e.display || !XTestQueryExtension(e.display, &event, &error, &major, &minor)) {
        std::fputs("key_echo_bench: needs an X display with the XTest extension\n", stderr);
        return 1;
    }
    e.keys[0] = XKeysymToKeycode(e.display, XK_a);
    e.keys[1] = XKeysymToKeycode(e.display, XK_b);
    const int port = e.controller.Listen();
    if (port == 0) {
        std::fprintf(stderr, "key_echo_bench: %s\n", e.controller.Problem().c_str());
        return 1;
    }
    std::printf("listening 127.0.0.1 %d\n", port);
    std::fflush(stdout);
    if (!e.controller.Accept(120000)) {
        std::fputs("key_echo_bench: the terminal did not connect\n", stderr);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the menu closed, the focus on the terminal
    if (!Calibrate(e)) {
        std::fputs("key_echo_bench: the echo was not found on the screen\n", stderr);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_KeyToEchoIdle", [](benchmark::State& s) { KeyToEcho(s, false); })
        ->Iterations(g_keys)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyToEchoWhileStreaming", [](benchmark::State& s) { KeyToEcho(s, true); })
        ->Iterations(g_keys)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("echoes sent by the controller: %lld\n", e.controller.Echoed());
    XCloseDisplay(e.display);
    return 0;
}
