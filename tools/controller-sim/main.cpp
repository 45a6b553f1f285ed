// vosta-controller-sim: a simulated robot controller console on TCP, for
// demos, training and end-to-end tests of the terminal.
//
//   vosta-controller-sim [--listen ADDR] [--port N] [--store DIR] [--block N] [--pace MS] [--samples] [--negotiate]
//
// One session at a time. The first line on stdout names the address and
// port listened on ("listening 127.0.0.1 41234"), so that --port 0 can be
// used; everything else is logged on stderr.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Connection.h"
#include "ProgramStore.h"
#include "Session.h"
#include "SimLog.h"
#include "StopSignal.h"

using namespace vosta::sim;

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int port = 2323;
    std::string store;  // empty: a temporary folder with the samples
    long block = 256;
    long paceMs = 0;
    bool samples = false;
    bool negotiate = false;
};

constexpr const char* kUsage =
    "usage: vosta-controller-sim [--listen ADDR] [--port N] [--store DIR] [--block N] [--pace MS] [--samples]\n"
    "                            [--negotiate]\n"
    "  --listen ADDR  IPv4 address to listen on (default 127.0.0.1)\n"
    "  --port N       TCP port, 0 for any free one (default 2323)\n"
    "  --store DIR    folder of the programs (default: a temporary folder with two samples)\n"
    "  --block N      size of the data blocks a save sends, 1 to 4000 (default 256)\n"
    "  --pace MS      wait MS milliseconds, 0 to 1000, before each block of a save and each\n"
    "                 request of a load, as a controller with slow memory does (default 0)\n"
    "  --samples      put the two sample programs into --store DIR where missing\n"
    "  --negotiate    open each session as a standard Telnet server does: option offers\n"
    "                 first, the terminal type asked for once they are answered\n";

[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "vosta-controller-sim: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (arg == "--samples") {
            options.samples = true;
            continue;
        }
        if (arg == "--negotiate") {
            options.negotiate = true;
            continue;
        }
        // Taken only by an option that has a value, so that an unknown option
        // is reported as such wherever it stands.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) Usage("missing value after " + arg);
            return argv[++i];
        };
        long number = 0;
        if (arg == "--listen") {
            // Checked here, before any store folder exists.
            options.address = value();
            in_addr parsed{};
            if (::inet_pton(AF_INET, options.address.c_str(), &parsed) != 1) {
                Usage("not an IPv4 address: " + options.address);
            }
        } else if (arg == "--port") {
            const char* text = value();
            if (!ParseNumber(text, 0, 65535, number)) Usage("bad port " + std::string(text));
            options.port = static_cast<int>(number);
        } else if (arg == "--store") {
            options.store = value();
        } else if (arg == "--block") {
            // A block travels in one packet, read by the terminal into a
            // 4096-byte burst together with its framing.
            const char* text = value();
            if (!ParseNumber(text, 1, 4000, number)) Usage("bad block size " + std::string(text));
            options.block = number;
        } else if (arg == "--pace") {
            const char* text = value();
            if (!ParseNumber(text, 0, 1000, number)) Usage("bad pace " + std::string(text));
            options.paceMs = number;
        } else {
            Usage("unknown option " + arg);
        }
    }
    return options;
}

int Listen(const Options& options, sockaddr_in& bound) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    ::inet_pton(AF_INET, options.address.c_str(), &address.sin_addr);  // checked by ParseOptions
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof bound;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The next terminal, or -1 when a stop was requested.
int AcceptNext(int listener, std::string& peer) {
    while (!StopRequested()) {
        pollfd pfd{listener, POLLIN, 0};
        if (::poll(&pfd, 1, 200) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
        if (fd < 0) continue;
        char text[INET_ADDRSTRLEN] = "?";
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        peer = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
        return fd;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    InstallStopHandlers();

    std::filesystem::path folder;
    bool temporary = false;
    if (options.store.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vosta-sim-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "vosta-controller-sim: cannot create a temporary store: %s\n",
                         std::strerror(errno));
            return 1;
        }
        folder = pattern;
        temporary = true;
    } else {
        folder = options.store;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "vosta-controller-sim: not a folder: %s\n", options.store.c_str());
            return 1;
        }
    }
    const ProgramStore store(folder);
    if (temporary || options.samples) store.AddSamples();

    sockaddr_in bound{};
    const int listener = Listen(options, bound);
    if (listener < 0) {
        std::fprintf(stderr, "vosta-controller-sim: cannot listen on %s port %d: %s\n",
                     options.address.c_str(), options.port, std::strerror(errno));
        if (temporary) std::filesystem::remove_all(folder);
        return 1;
    }
    std::printf("listening %s %d\n", options.address.c_str(), ntohs(bound.sin_port));
    std::fflush(stdout);
    LogLine("listening on " + options.address + " port " + std::to_string(ntohs(bound.sin_port)) +
            ", store " + folder.string() + (temporary ? " (temporary)" : "") + ", blocks of " +
            std::to_string(options.block) + " bytes" +
            (options.paceMs > 0 ? ", " + std::to_string(options.paceMs) + " ms before each" : ""));

    std::string peer;
    for (int fd; (fd = AcceptNext(listener, peer)) >= 0;) {
        LogLine("session with " + peer);
        Connection connection(fd);
        Session session(connection, store, static_cast<size_t>(options.block), options.negotiate,
                        std::chrono::milliseconds(options.paceMs));
        try {
            session.Run();
        } catch (const SessionClosed& closed) {
            LogLine(std::string("session ended: ") + closed.what());
        }
    }

    ::close(listener);
    if (temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LogLine("stopped");
    return 0;
}
