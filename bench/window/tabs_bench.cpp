// The window with several tabs, each connected to a controller of its own:
// the real vostatcp on an X display, its tabs opened from its menu as the
// operator opens them. This program is every tab's controller (a listener on
// 127.0.0.1 that takes the tabs' connections in the order they are made)
// and measures the terminal's process:
//
//   BM_Memory          resident memory with every tab connected and its 200
//                      lines of history full, and with the first tab alone
//                      before the others were opened (the same process)
//   BM_Idle            CPU time and context switches of all the process's
//                      threads while every tab is connected and idle
//   BM_Behind          what the tabs behind cost while they stream and the tab
//                      shown is still: CPU time and context switches
//   BM_ShownLines      a stream of scrolling console lines to the tab shown,
//                      to the drain (every byte read) and to the final frame
//                      (the window shows the stream's last line), while the
//                      tabs behind it each get console lines at a steady rate
//   BM_KeyToEcho       key to echoed pixels in the tab shown, XTest in and
//                      XGetImage back, while the tabs behind it stream (in
//                      blocks of keys, with blocks while they are still)
//
// scripts/bench-tabs runs it on a private display: it starts vostatcp for a
// port, finds its window and starts this program with them. The program
// opens the tabs itself through XTest as the operator does: the File title
// clicked, Right to Com, then C (Connect) for the first tab, T (Connect in
// New Tab) and Enter in its dialog, which opens with the host list's first
// entry, this listener, for each other.
// Flags of its own (besides Google Benchmark's):
//   --port=N              the port to listen at (the terminal's)
//   --pid=N               the terminal's process
//   --window=XID          the terminal's top-level window
//   --tabs=N              tabs to open (default 10)
//   --stream_bytes=N      bytes of each stream to the shown tab (default 64 MiB)
//   --streams=N           streams to the shown tab (default 3)
//   --keys=N              keys typed (default 200; with tabs behind, as many
//                         again while they are still)
//   --background_rate=N   bytes a second to each tab behind (default 1 MiB)
//   --background_step_ms=N  the tabs behind get their bytes every N ms (default 1)
//   --idle_seconds=N      the idle span (default 10)
//   --behind_seconds=N    the span of BM_Behind (default 5)

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScreenEcho.h"
#include "support/LoopbackListener.h"

namespace {

using namespace vosta::bench;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Options {
    int port = 0;
    int pid = 0;
    unsigned long window = 0;
    int tabs = 10;
    long long streamBytes = 64LL << 20;
    int streams = 3;
    int keys = 200;
    long backgroundRate = 1 << 20;
    int idleSeconds = 10;
    int backgroundStepMs = 1;
    int behindSeconds = 5;
};
Options g_options;

// ---- the console lines: a counter and text, 57 bytes with CR LF, as the
// measuring controller of scripts/bench-window streams them.

void AppendLine(std::string& out, uint64_t number) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%08llu AXIS 1 POS 123.456 SPEED 100%% TOOL 0 OK .....\r\n",
                                static_cast<unsigned long long>(number % 100000000));
    out.append(line, static_cast<size_t>(n));
}

// ---- the terminal's process, from /proc

long long CpuTicks(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

long StatusField(const std::string& path, const char* key) {
    std::ifstream status(path);
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) return std::atol(line.c_str() + length);
    }
    return -1;
}

long ResidentKilobytes(int pid) { return StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS:"); }

struct Switches {
    long long total = 0;
    int threads = 0;
};

// Voluntary and involuntary context switches of every thread of the process.
Switches ContextSwitches(int pid) {
    Switches s;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return s;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string status = tasks + "/" + entry->d_name + "/status";
        s.total += StatusField(status, "voluntary_ctxt_switches:") + StatusField(status, "nonvoluntary_ctxt_switches:");
        ++s.threads;
    }
    ::closedir(dir);
    return s;
}

// ---- the terminal's receive queue of one connection, asked of the kernel
// through netlink sock_diag (what `ss -tn` shows as Recv-Q).

class ReceiveQueue {
public:
    ReceiveQueue() {
        fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        timeval timeout{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~ReceiveQueue() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReceiveQueue(const ReceiveQueue&) = delete;
    ReceiveQueue& operator=(const ReceiveQueue&) = delete;

    // Bytes waiting in the receive queue of the socket at terminalEnd that
    // is connected to ourEnd; -1 when it is not found.
    long Bytes(const sockaddr_in& terminalEnd, const sockaddr_in& ourEnd) {
        struct {
            nlmsghdr header;
            inet_diag_req_v2 request;
        } message{};
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST;
        message.header.nlmsg_seq = ++sequence_;
        message.request.sdiag_family = AF_INET;
        message.request.sdiag_protocol = IPPROTO_TCP;
        message.request.idiag_states = ~0U;
        message.request.id.idiag_sport = terminalEnd.sin_port;
        message.request.id.idiag_dport = ourEnd.sin_port;
        message.request.id.idiag_src[0] = terminalEnd.sin_addr.s_addr;
        message.request.id.idiag_dst[0] = ourEnd.sin_addr.s_addr;
        message.request.id.idiag_if = 0;
        message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
        message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
        if (::send(fd_, &message, sizeof message, 0) < 0) return -1;
        alignas(nlmsghdr) char answer[8192];
        for (;;) {
            const ssize_t n = ::recv(fd_, answer, sizeof answer, 0);
            if (n < static_cast<ssize_t>(sizeof(nlmsghdr))) return -1;
            const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
            if (header->nlmsg_seq != sequence_) continue;
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY) return -1;
            const auto* diag = reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(header));
            return static_cast<long>(diag->idiag_rqueue);
        }
    }

private:
    int fd_ = -1;
    uint32_t sequence_ = 0;
};

long SendQueue(int fd) {
    int queued = 0;
    return ::ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

// ---- one tab's controller

class TabController {
public:
    explicit TabController(int fd) : fd_(fd) {
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A small send buffer, so that "sent" is close to "taken by the terminal's end".
        const int buffer = 65536;
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        socklen_t length = sizeof ourEnd_;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&ourEnd_), &length);
        length = sizeof terminalEnd_;
        ::getpeername(fd_, reinterpret_cast<sockaddr*>(&terminalEnd_), &length);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TabController() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    TabController(const TabController&) = delete;
    TabController& operator=(const TabController&) = delete;

    // Console lines at bytesPerSecond from now on; 0 stops them.
    void Stream(long bytesPerSecond) {
        std::lock_guard lock(mutex_);
        rate_ = bytesPerSecond;
        streamStart_ = Clock::now();
        streamed_ = 0;
    }
    struct Progress {
        uint64_t due = 0, sent = 0;  // bytes the stream was due by now, bytes sent of them
        double seconds = 0;          // since the stream began
    };
    Progress StreamProgress() {
        std::lock_guard lock(mutex_);
        return {Due(), streamed_, SecondsSince(streamStart_)};
    }

    // Sends every byte (in 64 KiB pieces, the echo free to come between them); false when the terminal went.
    bool SendAll(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size(); at += 65536) {
            std::lock_guard lock(mutex_);
            if (!Send(std::string_view(bytes).substr(at, 65536))) return false;
        }
        return true;
    }

    // Waits until the terminal has read every byte sent (both queues empty), at most timeoutSeconds.
    bool WaitDrained(ReceiveQueue& queue, double timeoutSeconds) {
        const Clock::time_point start = Clock::now();
        while (SecondsSince(start) < timeoutSeconds) {
            const long waiting = queue.Bytes(terminalEnd_, ourEnd_);
            if (waiting < 0) return false;
            if (waiting == 0 && SendQueue(fd_) == 0) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    long long Echoed() const { return echoed_; }
    // When the last typed character came from the terminal (its echo went back at once).
    Clock::time_point KeyHeard() const { return Clock::time_point(Clock::duration(keyHeard_.load())); }

private:
    // What the stream owes by now, a step's worth at the start of each step.
    uint64_t Due() const {
        if (rate_ <= 0) return 0;
        const double step = g_options.backgroundStepMs / 1e3;
        const double steps = std::floor(SecondsSince(streamStart_) / step) + 1;
        return static_cast<uint64_t>(steps * step * static_cast<double>(rate_));
    }

    void Serve() {
        std::string out;
        uint64_t lineNumber = 0;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, rate_ > 0 ? 1 : 20);  // the stream's steps are 1 ms or more
            if (ready < 0) return;
            out.clear();
            if (ready == 1) {
                char in[512];
                const ssize_t n = ::recv(fd_, in, sizeof in, 0);
                if (n <= 0) return;
                for (ssize_t i = 0; i < n; ++i) Take(static_cast<uint8_t>(in[i]), out);
            }
            std::lock_guard lock(mutex_);
            const uint64_t due = Due();
            uint64_t streamed = 0;
            while (streamed_ + streamed < due) {
                const size_t before = out.size();
                AppendLine(out, lineNumber++);
                streamed += out.size() - before;
            }
            if (!out.empty() && !Send(out)) return;
            streamed_ += streamed;
        }
    }

    bool Send(std::string_view bytes) {
        size_t sent = 0;
        while (sent < bytes.size() && !stop_) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return sent == bytes.size();
    }

    // The terminal's Telnet commands are left unanswered; each printable
    // character is echoed at row 1, column 1.
    void Take(uint8_t b, std::string& out) {
        if (!telnet_.IsData(b) || b < 0x20 || b >= 0x7F) return;
        out += "\x1b[1;1H";
        out += static_cast<char>(b);
        ++echoed_;
        keyHeard_ = Clock::now().time_since_epoch().count();
    }

    int fd_;
    sockaddr_in ourEnd_{}, terminalEnd_{};
    std::thread thread_;
    std::mutex mutex_;  // the socket's sends and the stream's count
    std::atomic<bool> stop_{false};
    std::atomic<long> rate_{0};
    Clock::time_point streamStart_;
    uint64_t streamed_ = 0;
    std::atomic<long long> echoed_{0};
    std::atomic<Clock::rep> keyHeard_{0};
    TelnetData telnet_;
};

// ---- the display

void Click(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

int g_xErrors = 0;
int NoteXError(Display*, XErrorEvent*) {
    ++g_xErrors;
    return 0;
}

struct Bench {
    Display* display = nullptr;
    ScreenRect window;  // the terminal's whole window, in its own coordinates
    std::optional<vosta::test::LoopbackListener> listener;
    std::vector<std::unique_ptr<TabController>> tabs;  // in the order opened; the last is shown
    ReceiveQueue receiveQueue;
    long firstTabKilobytes = 0;  // resident with the first tab alone, its history full
    // The echo in the shown tab.
    KeyCode letters[2] = {0, 0};  // "a", "b"
    ScreenRect echo;              // in root coordinates
    std::vector<uint32_t> shown[2];
    int last = 1;
};
Bench g_bench;

TabController& ShownTab() { return *g_bench.tabs.back(); }

// Com > Connect for the first tab, Com > Connect in New Tab for the others;
// tries again (the menu closed with Escape) when no connection comes.
bool OpenTab() {
    Bench& b = g_bench;
    const bool first = b.tabs.empty();
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The File title clicked, then Right to Com (Alt+C is Copy here, not the Com menu).
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(b.display, g_options.window, DefaultRootWindow(b.display), 0, 0, &x, &y, &child);
        Click(b.display, x + 20, y + 10);
        SleepMs(300);
        Type(b.display, XKeysymToKeycode(b.display, XK_Right));
        SleepMs(100);
        Type(b.display, XKeysymToKeycode(b.display, first ? XK_c : XK_t));
        XTestFakeMotionEvent(b.display, -1, 1270, 1010, CurrentTime);  // the pointer off the window
        XFlush(b.display);
        if (!first) {
            SleepMs(500);  // the dialog, its address the host list's first entry
            Type(b.display, XKeysymToKeycode(b.display, XK_Return));
        }
        const int fd = b.listener->Accept(5000, SOCK_CLOEXEC);
        if (fd >= 0) {
            b.tabs.push_back(std::make_unique<TabController>(fd));
            return true;
        }
        for (int i = 0; i < 3; ++i) {
            Type(b.display, XKeysymToKeycode(b.display, XK_Escape));
            SleepMs(200);
        }
    }
    return false;
}

// More lines than the history and the screen hold, so that the history is full.
bool FillHistory(TabController& tab) {
    std::string lines;
    for (int i = 0; i < 400; ++i) AppendLine(lines, static_cast<uint64_t>(i));
    return tab.SendAll(lines) && tab.WaitDrained(g_bench.receiveQueue, 30);
}

bool OpenAndFillTabs() {
    Bench& b = g_bench;
    for (int i = 0; i < g_options.tabs; ++i) {
        if (!OpenTab()) {
            std::fprintf(stderr, "tabs_bench: tab %d did not connect\n", i + 1);
            return false;
        }
        if (!FillHistory(*b.tabs.back())) {
            std::fprintf(stderr, "tabs_bench: tab %d did not read its lines\n", i + 1);
            return false;
        }
        if (i == 0) {
            SleepMs(2000);  // the paints and the status bar's update done
            b.firstTabKilobytes = ResidentKilobytes(g_options.pid);
        }
        std::printf("tab %d connected\n", i + 1);
        std::fflush(stdout);
    }
    SleepMs(2000);
    return true;
}

void BackgroundStreams(long rate) {
    Bench& b = g_bench;
    for (size_t i = 0; i + 1 < b.tabs.size(); ++i) b.tabs[i]->Stream(rate);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ---- the measures

void Memory(benchmark::State& state) {
    const int pid = g_options.pid;
    long kilobytes = 0;
    for (auto _ : state) kilobytes = ResidentKilobytes(pid);
    state.counters["tabs"] = static_cast<double>(g_bench.tabs.size());
    state.counters["rss_MiB"] = static_cast<double>(kilobytes) / 1024;
    state.counters["rss_first_tab_MiB"] = static_cast<double>(g_bench.firstTabKilobytes) / 1024;
    state.counters["rss_above_first_tab_MiB"] = static_cast<double>(kilobytes - g_bench.firstTabKilobytes) / 1024;
}

void Idle(benchmark::State& state) {
    const int pid = g_options.pid;
    for (auto _ : state) {
        SleepMs(2000);
        const long long ticks0 = CpuTicks(pid);
        const Switches switches0 = ContextSwitches(pid);
        SleepMs(g_options.idleSeconds * 1000);
        const long long ticks1 = CpuTicks(pid);
        const Switches switches1 = ContextSwitches(pid);
        state.counters["cpu_s"] = static_cast<double>(ticks1 - ticks0) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        state.counters["context_switches"] = static_cast<double>(switches1.total - switches0.total);
        state.counters["threads"] = switches1.threads;
        state.counters["seconds"] = g_options.idleSeconds;
    }
}

void Behind(benchmark::State& state) {
    const int pid = g_options.pid;
    for (auto _ : state) {
        BackgroundStreams(g_options.backgroundRate);
        SleepMs(1000);
        const long long ticks0 = CpuTicks(pid);
        const Switches switches0 = ContextSwitches(pid);
        const Clock::time_point start = Clock::now();
        SleepMs(g_options.behindSeconds * 1000);
        const long long ticks1 = CpuTicks(pid);
        const Switches switches1 = ContextSwitches(pid);
        const double seconds = SecondsSince(start);
        BackgroundStreams(0);
        const double cpu = static_cast<double>(ticks1 - ticks0) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        const double mebibytes = static_cast<double>(g_bench.tabs.size() - 1) *
                                 static_cast<double>(g_options.backgroundRate) * seconds / (1 << 20);
        state.counters["cpu_share"] = cpu / seconds;
        state.counters["cpu_s_per_MiB"] = cpu / mebibytes;
        state.counters["context_switches_per_s"] = static_cast<double>(switches1.total - switches0.total) / seconds;
        state.counters["step_ms"] = g_options.backgroundStepMs;
        state.counters["background_tabs"] = static_cast<double>(g_bench.tabs.size() - 1);
    }
}

// Reads the window until its pixels have not changed for settleSeconds;
// the end of the first read that saw the final pixels, or nothing.
std::optional<Clock::time_point> FinalFrame(double settleSeconds, double timeoutSeconds) {
    Bench& b = g_bench;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(b.display, g_options.window, &attributes))
        b.window = {0, 0, attributes.width, attributes.height};
    const Clock::time_point start = Clock::now();
    std::vector<uint32_t> last;
    Clock::time_point firstSeen = start, changed = start;
    while (SecondsSince(start) < timeoutSeconds) {
        std::vector<uint32_t> now = Grab(b.display, g_options.window, b.window);
        const Clock::time_point end = Clock::now();
        if (now.empty()) return std::nullopt;
        if (now != last) {
            last = std::move(now);
            firstSeen = changed = end;
        }
        if (std::chrono::duration<double>(end - changed).count() >= settleSeconds) return firstSeen;
    }
    return std::nullopt;
}

void ShownLines(benchmark::State& state) {
    Bench& b = g_bench;
    const int pid = g_options.pid;
    std::string stream;
    stream.reserve(static_cast<size_t>(g_options.streamBytes) + 128);
    for (uint64_t n = 0; static_cast<long long>(stream.size()) < g_options.streamBytes; ++n) AppendLine(stream, n);
    stream.resize(static_cast<size_t>(g_options.streamBytes));
    BackgroundStreams(g_options.backgroundRate);
    SleepMs(1000);
    std::vector<double> drainRates, frameRates, frameAfterDrain, cpuPerMb;
    const double mebibytes = static_cast<double>(g_options.streamBytes + 64) / (1 << 20);
    int round = 0;
    for (auto _ : state) {
        char marker[96];
        std::snprintf(marker, sizeof marker, "\r\n=== END OF STREAM %d bytes=%lld ===\r\n", ++round,
                      g_options.streamBytes);
        const std::string whole = stream + marker;
        const long long ticks0 = CpuTicks(pid);
        const Clock::time_point start = Clock::now();
        if (!ShownTab().SendAll(whole) || !ShownTab().WaitDrained(b.receiveQueue, 120)) {
            state.SkipWithError("the shown tab did not read its stream");
            break;
        }
        const Clock::time_point drained = Clock::now();
        const std::optional<Clock::time_point> frame = FinalFrame(0.5, 10);
        const long long ticks1 = CpuTicks(pid);
        const double drainSeconds = std::chrono::duration<double>(drained - start).count();
        state.SetIterationTime(drainSeconds);
        drainRates.push_back(mebibytes / drainSeconds);
        if (frame) {
            frameRates.push_back(mebibytes / std::chrono::duration<double>(*frame - start).count());
            frameAfterDrain.push_back(std::chrono::duration<double, std::milli>(*frame - drained).count());
        }
        cpuPerMb.push_back(static_cast<double>(ticks1 - ticks0) / static_cast<double>(::sysconf(_SC_CLK_TCK)) /
                           mebibytes);
        std::printf("stream %d: %.1f MiB/s read, %.1f MiB/s shown\n", round, drainRates.back(),
                    frame ? frameRates.back() : 0.0);
        std::fflush(stdout);
    }
    // How the tabs behind kept up: the least any of them got of what it was due.
    double slowest = 0;
    uint64_t behind = 0;
    for (size_t i = 0; i + 1 < b.tabs.size(); ++i) {
        const TabController::Progress p = b.tabs[i]->StreamProgress();
        const double rate = static_cast<double>(p.sent) / p.seconds / (1 << 20);
        slowest = i == 0 ? rate : std::min(slowest, rate);
        behind = std::max(behind, p.due > p.sent ? p.due - p.sent : 0);
    }
    state.counters["MiB_s_read"] = Median(drainRates);
    state.counters["MiB_s_shown"] = Median(frameRates);
    state.counters["frames_settled"] = static_cast<double>(frameRates.size());
    state.counters["frame_after_drain_ms"] = Median(frameAfterDrain);
    state.counters["cpu_s_per_MiB"] = Median(cpuPerMb);
    std::string runs;
    for (size_t i = 0; i < drainRates.size(); ++i) {
        char run[64];
        std::snprintf(run, sizeof run, "%s%.0f/%.0f", i ? " " : "", drainRates[i],
                      i < frameRates.size() ? frameRates[i] : 0.0);
        runs += run;
    }
    state.SetLabel("runs read/shown MiB/s: " + runs);
    if (b.tabs.size() > 1) {
        state.counters["background_tabs"] = static_cast<double>(b.tabs.size() - 1);
        state.counters["background_slowest_MiB_s"] = slowest;
        state.counters["background_most_behind_KiB"] = static_cast<double>(behind) / 1024;
    }
}

// Types "a" and "b" and finds the pixels that differ: where the echo shows.
bool Calibrate() {
    Bench& b = g_bench;
    if (!FindEchoPlace(b.display, b.letters, b.echo, b.shown)) return false;
    b.last = 0;
    return true;
}

// The keys' figures of one condition.
struct EchoTimes {
    std::vector<double> whole, keyToController, echoToPixels;  // ms

    void Count(benchmark::State& state, const std::string& suffix) const {
        state.counters["p50_ms" + suffix] = Percentile(whole, 0.50);
        state.counters["p90_ms" + suffix] = Percentile(whole, 0.90);
        state.counters["p99_ms" + suffix] = Percentile(whole, 0.99);
        // The two halves: the key through X and the terminal to the controller,
        // and the echo from the controller through the terminal and X to the pixels.
        state.counters["key_to_controller_p50_ms" + suffix] = Percentile(keyToController, 0.50);
        state.counters["key_to_controller_p90_ms" + suffix] = Percentile(keyToController, 0.90);
        state.counters["echo_to_pixels_p50_ms" + suffix] = Percentile(echoToPixels, 0.50);
        state.counters["echo_to_pixels_p90_ms" + suffix] = Percentile(echoToPixels, 0.90);
    }
};

constexpr int kKeysABlock = 25;

// With tabs behind, the keys come in blocks of 25, the tabs behind
// streaming and still in turn, so that both conditions see the same load of
// the machine; the figures without a suffix are those of the streaming
// blocks, "_behind_still" those of the others.
void KeyToEcho(benchmark::State& state) {
    Bench& b = g_bench;
    const Window root = DefaultRootWindow(b.display);
    const bool behind = b.tabs.size() > 1;
    std::mt19937 random(19);
    std::uniform_int_distribution<int> pauseMs(80, 200);
    EchoTimes streaming, still;
    double streamingSeconds = 0;
    long long streamingTicks = 0;
    int key = 0;
    Clock::time_point blockStart;
    long long blockTicks = 0;
    for (auto _ : state) {
        const bool streams = !behind || (key / kKeysABlock) % 2 == 0;
        if (key % kKeysABlock == 0) {
            if (behind) {
                BackgroundStreams(streams ? g_options.backgroundRate : 0);
                SleepMs(300);
            }
            blockStart = Clock::now();
            blockTicks = CpuTicks(g_options.pid);
        }
        ++key;
        const int letter = 1 - b.last;
        XSync(b.display, False);
        const Clock::time_point typed = Clock::now();
        Type(b.display, b.letters[letter]);
        bool seen = false;
        while (SecondsSince(typed) < 2) {
            if (Grab(b.display, root, b.echo) == b.shown[letter]) {
                seen = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const Clock::time_point shownAt = Clock::now();
        const double seconds = std::chrono::duration<double>(shownAt - typed).count();
        if (!seen) {
            state.SkipWithError("the echo did not show within 2 s");
            break;
        }
        b.last = letter;
        state.SetIterationTime(seconds);
        EchoTimes& times = streams ? streaming : still;
        times.whole.push_back(seconds * 1e3);
        const Clock::time_point heard = ShownTab().KeyHeard();
        if (heard > typed && heard < shownAt) {
            times.keyToController.push_back(std::chrono::duration<double, std::milli>(heard - typed).count());
            times.echoToPixels.push_back(std::chrono::duration<double, std::milli>(shownAt - heard).count());
        }
        SleepMs(pauseMs(random));
        if (streams && (key % kKeysABlock == 0 || key == state.max_iterations)) {
            streamingSeconds += SecondsSince(blockStart);
            streamingTicks += CpuTicks(g_options.pid) - blockTicks;
        }
    }
    BackgroundStreams(0);
    streaming.Count(state, "");
    if (behind) {
        still.Count(state, "_behind_still");
        // The terminal's CPU time while the tabs behind stream, a share of one core.
        state.counters["terminal_cpu_share"] =
            static_cast<double>(streamingTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / streamingSeconds;
    }
    state.counters["background_tabs"] = static_cast<double>(b.tabs.size() - 1);
}

void KeyToEchoCalibrated(benchmark::State& state) {
    static bool calibrated = false;
    if (!calibrated && !(calibrated = Calibrate())) {
        state.SkipWithError("the echo was not found on the screen");
        for (auto _ : state) {
        }
        return;
    }
    KeyToEcho(state);
}

bool ParseFlag(const std::string& arg, const char* name, long long& value) {
    const std::string prefix = std::string("--") + name + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    value = std::strtoll(arg.c_str() + prefix.size(), nullptr, 0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Options& o = g_options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long v = 0;
        if (ParseFlag(arg, "port", v)) {
            o.port = static_cast<int>(v);
        } else if (ParseFlag(arg, "pid", v)) {
            o.pid = static_cast<int>(v);
        } else if (ParseFlag(arg, "window", v)) {
            o.window = static_cast<unsigned long>(v);
        } else if (ParseFlag(arg, "tabs", v)) {
            o.tabs = std::max(1, static_cast<int>(v));
        } else if (ParseFlag(arg, "stream_bytes", v)) {
            o.streamBytes = std::max(1LL << 20, v);
        } else if (ParseFlag(arg, "streams", v)) {
            o.streams = std::max(1, static_cast<int>(v));
        } else if (ParseFlag(arg, "keys", v)) {
            o.keys = std::max(1, static_cast<int>(v));
        } else if (ParseFlag(arg, "background_rate", v)) {
            o.backgroundRate = std::max(0L, static_cast<long>(v));
        } else if (ParseFlag(arg, "background_step_ms", v)) {
            o.backgroundStepMs = std::max(1, static_cast<int>(v));
        } else if (ParseFlag(arg, "behind_seconds", v)) {
            o.behindSeconds = std::max(1, static_cast<int>(v));
        } else if (ParseFlag(arg, "idle_seconds", v)) {
            o.idleSeconds = std::max(1, static_cast<int>(v));
        } else {
            std::fprintf(stderr, "tabs_bench: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (o.port <= 0 || o.pid <= 0 || o.window == 0) {
        std::fputs("tabs_bench: needs --port, --pid and --window (scripts/bench-tabs gives them)\n", stderr);
        return 2;
    }
    Bench& b = g_bench;
    XSetErrorHandler(NoteXError);
    b.display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!b.display || !XTestQueryExtension(b.display, &event, &error, &major, &minor)) {
        std::fputs("tabs_bench: needs an X display with the XTest extension\n", stderr);
        return 1;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(b.display, o.window, &attributes)) {
        std::fputs("tabs_bench: no such window\n", stderr);
        return 1;
    }
    b.window = {0, 0, attributes.width, attributes.height};
    b.letters[0] = XKeysymToKeycode(b.display, XK_a);
    b.letters[1] = XKeysymToKeycode(b.display, XK_b);
    b.listener.emplace(o.port, o.tabs + 4);
    if (!b.listener->IsListening()) {
        std::fprintf(stderr, "tabs_bench: %s\n", b.listener->Problem().c_str());
        return 1;
    }
    if (!OpenAndFillTabs()) return 1;

    benchmark::RegisterBenchmark("BM_Memory", Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Idle", Idle)->Iterations(1)->Unit(benchmark::kSecond);
    if (o.tabs > 1) benchmark::RegisterBenchmark("BM_Behind", Behind)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_ShownLines", ShownLines)
        ->Iterations(o.streams)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // With tabs behind, as many keys again while they are still.
    const int keys = o.tabs > 1 ? 2 * o.keys : o.keys;
    benchmark::RegisterBenchmark("BM_KeyToEcho", KeyToEchoCalibrated)
        ->Iterations(keys)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    long long echoed = 0;
    for (const auto& tab : b.tabs) echoed += tab->Echoed();
    std::printf("echoes sent: %lld; X errors: %d\n", echoed, g_xErrors);
    BackgroundStreams(0);
    b.tabs.clear();
    XCloseDisplay(b.display);
    return 0;
}
