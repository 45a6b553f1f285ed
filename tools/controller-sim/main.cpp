// vosta-controller-sim: a simulated robot controller console on TCP, for
// demos, training and end-to-end tests of the terminal.
//
//   vosta-controller-sim [--listen ADDR] [--port N] [--count N] [--store DIR] [--block N]
//                        [--samples] [--negotiate] [--no-prompt] [--save-error CODE]
//                        [--close-after BYTES] [--save-name NAME] [--save-rate BYTES]
//                        [--load-rate BYTES] [--alter-load]
//
// One session at a time per controller. With --count N the process stands
// for N controllers, each on a port and with a store of its own, served on
// a thread each. The first N lines on stdout name the address and port
// listened on ("listening 127.0.0.1 41234"), in order, so that --port 0
// can be used; everything else is logged on stderr.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Connection.h"
#include "ProgramStore.h"
#include "Session.h"
#include "SimLog.h"
#include "StopSignal.h"
#include "ToolOptions.h"

using namespace vosta::sim;

namespace {

// Filled and checked by ParseOptions, then constant: the threads of all controllers read the same
// object.
struct Options {
    std::string address = "127.0.0.1";
    int port = 2323;
    long count = 1;
    std::string store;  // empty: a temporary folder with the samples
    long block = 256;
    bool samples = false;
    bool negotiate = false;
    ControllerBehaviour behaviour;
};

// The most controllers one process stands for.
constexpr long kMaxCount = 1000;

constexpr const char* kUsage =
    "usage: vosta-controller-sim [--listen ADDR] [--port N] [--count N] [--store DIR] [--block N]\n"
    "                            [--samples] [--negotiate] [--no-prompt] [--save-error CODE]\n"
    "                            [--close-after BYTES] [--save-name NAME] [--save-rate BYTES]\n"
    "                            [--load-rate BYTES] [--endless-save] [--save-files N] [--alter-load]\n"
    "  --listen ADDR      IPv4 address to listen on (default 127.0.0.1)\n"
    "  --port N           TCP port, 0 for any free one (default 2323)\n"
    "  --count N          stand for N controllers, 1 to 1000 (default 1): on the --port\n"
    "                     port and the ones after it (free ones with --port 0), controller\n"
    "                     i with the store DIR/i; one line \"listening ADDR PORT\" each\n"
    "  --store DIR        folder of the programs (default: a temporary folder with two samples)\n"
    "  --block N          size of the data blocks a save sends, 1 to 4000 (default 256)\n"
    "  --samples          put the two sample programs into each store where missing\n"
    "  --negotiate        open each session as a standard Telnet server does: option offers\n"
    "                     first, the terminal type asked for once they are answered\n"
    "  --no-prompt        never send the prompt\n"
    "  --save-error CODE  answer every save with \"Save failed: CODE\" and no transfer\n"
    "  --close-after BYTES  close the connection in the middle of a save, once BYTES\n"
    "                     bytes of the program went out\n"
    "  --save-name NAME   name the file NAME in a save's transfer instead of the program's\n"
    "                     name (a name with a folder tries to leave the terminal's folder)\n"
    "  --save-rate BYTES  send a save's data no faster than BYTES a second, as a controller\n"
    "                     busy with its own work does\n"
    "  --load-rate BYTES  ask for a load's data no faster than BYTES a second, the same\n"
    "  --endless-save     a save's data never ends: the program over and over, until the\n"
    "                     terminal answers a block with an error\n"
    "  --save-files N     a save sends the program as N files, 1 to 100000 (default 1): the\n"
    "                     first under its name, the others as 2_NAME, 3_NAME, ...\n"
    "  --alter-load       store a loaded program with a line added after its first, as a\n"
    "                     controller that keeps it otherwise than it was sent\n";

// Ends with status 2, while main returns 1 for a folder or port that fails. It is called only
// while options are parsed, before there is a folder or socket to clean up.
[[noreturn]] void Usage(const std::string& problem) {
    std::fprintf(stderr, "vosta-controller-sim: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

enum OptionId : int {
    // The ids start above the range of a character, so none can collide with 'h'.
    kListen = 256,
    kPort,
    kCount,
    kStore,
    kBlock,
    kSamples,
    kNegotiate,
    kNoPrompt,
    kSaveError,
    kCloseAfter,
    kSaveName,
    kSaveRate,
    kLoadRate,
    kEndlessSave,
    kSaveFiles,
    kAlterLoad,
};

// The rows have the form getopt_long uses, ended by a row of nulls. A new option needs an id, a
// row here, a case in ParseOptions and its text in kUsage; a row without a case would be accepted
// and do nothing.
const option kOptions[] = {
    {"listen", required_argument, nullptr, kListen},
    {"port", required_argument, nullptr, kPort},
    {"count", required_argument, nullptr, kCount},
    {"store", required_argument, nullptr, kStore},
    {"block", required_argument, nullptr, kBlock},
    {"samples", no_argument, nullptr, kSamples},
    {"negotiate", no_argument, nullptr, kNegotiate},
    {"no-prompt", no_argument, nullptr, kNoPrompt},
    {"save-error", required_argument, nullptr, kSaveError},
    {"close-after", required_argument, nullptr, kCloseAfter},
    {"save-name", required_argument, nullptr, kSaveName},
    {"save-rate", required_argument, nullptr, kSaveRate},
    {"load-rate", required_argument, nullptr, kLoadRate},
    {"endless-save", no_argument, nullptr, kEndlessSave},
    {"save-files", required_argument, nullptr, kSaveFiles},
    {"alter-load", no_argument, nullptr, kAlterLoad},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Returns only when every argument was accepted, since each problem ends the process through
// Usage. An option given twice keeps its last value.
Options ParseOptions(int argc, char** argv) {
    using vosta::tools::ParseBoundedNumber;
    using vosta::tools::ParsedArgument;
    Options options;
    vosta::tools::OptionReader reader(argc, argv, "h", kOptions);
    for (ParsedArgument parsed = reader.Next(); parsed.kind != ParsedArgument::Kind::End; parsed = reader.Next()) {
        // The tool takes no operands, so a stray word is reported like an unknown option.
        if (parsed.kind == ParsedArgument::Kind::Operand) Usage("unknown option " + std::string(parsed.value));
        if (parsed.kind == ParsedArgument::Kind::Unknown) Usage("unknown option " + parsed.text);
        if (parsed.kind == ParsedArgument::Kind::MissingValue) Usage("missing value after " + parsed.text);
        const char* text = parsed.value;
        long number = 0;
        switch (parsed.id) {
            case 'h':
                // Takes effect in its turn: a bad option before --help is still reported as an
                // error.
                std::fputs(kUsage, stdout);
                std::exit(0);
            case kSamples:
                options.samples = true;
                break;
            case kNegotiate:
                options.negotiate = true;
                break;
            case kNoPrompt:
                options.behaviour.noPrompt = true;
                break;
            case kListen: {
                // Checked here, before any store folder exists.
                options.address = text;
                // Needed only for the check. The text itself is kept, because Listen converts it
                // again and the "listening" lines print it. inet_pton takes dotted numbers alone,
                // so a host name such as localhost is refused.
                in_addr parsedAddress{};
                if (::inet_pton(AF_INET, options.address.c_str(), &parsedAddress) != 1) {
                    Usage("not an IPv4 address: " + options.address);
                }
                break;
            }
            case kPort:
                if (!ParseBoundedNumber(text, 0, 65535, number)) Usage("bad port " + std::string(text));
                options.port = static_cast<int>(number);
                break;
            case kCount:
                if (!ParseBoundedNumber(text, 1, kMaxCount, number)) Usage("bad count " + std::string(text));
                options.count = number;
                break;
            case kSaveError:
                // The range runs through zero, so zero needs a test of its own.
                if (!ParseBoundedNumber(text, -99999, 99999, number) || number == 0) {
                    Usage("bad save error code " + std::string(text) + " (a nonzero number)");
                }
                options.behaviour.saveError = static_cast<int>(number);
                break;
            case kCloseAfter:
                // 0 is allowed here because closeAfter is optional and so tells "after 0 bytes"
                // from "not asked for". The rates below use 0 for "no limit" and therefore start
                // at 1.
                if (!ParseBoundedNumber(text, 0, 1L << 30, number)) Usage("bad byte count " + std::string(text));
                options.behaviour.closeAfter = static_cast<size_t>(number);
                break;
            case kSaveRate:
                if (!ParseBoundedNumber(text, 1, 1L << 30, number)) Usage("bad save rate " + std::string(text));
                options.behaviour.saveRate = static_cast<size_t>(number);
                break;
            case kEndlessSave:
                options.behaviour.endlessSave = true;
                break;
            case kSaveFiles:
                if (!ParseBoundedNumber(text, 1, 100000, number)) Usage("bad file count " + std::string(text));
                options.behaviour.saveFiles = static_cast<size_t>(number);
                break;
            case kLoadRate:
                if (!ParseBoundedNumber(text, 1, 1L << 30, number)) Usage("bad load rate " + std::string(text));
                options.behaviour.loadRate = static_cast<size_t>(number);
                break;
            case kAlterLoad:
                options.behaviour.alterLoad = true;
                break;
            case kSaveName:
                options.behaviour.saveName = text;
                // An empty saveName means that the program's own name is sent, so an empty
                // argument would have no effect.
                if (options.behaviour.saveName.empty()) Usage("empty save name");
                break;
            case kStore:
                // An empty DIR counts as none given, and main then makes a temporary folder.
                options.store = text;
                break;
            case kBlock:
                // A block travels in one packet, read by the terminal into a
                // 4096-byte burst together with its framing.
                if (!ParseBoundedNumber(text, 1, 4000, number)) Usage("bad block size " + std::string(text));
                options.block = number;
                break;
        }
    }
    // Tested after the loop because --port and --count may come in either order. Port 65000 with
    // 1000 controllers would end at 65999 and is refused; 65535 with one controller passes. With
    // port 0 the system picks each port, so there is no range to check.
    if (options.port != 0 && options.port + options.count - 1 > 65535) {
        Usage("ports " + std::to_string(options.port) + " to " + std::to_string(options.port + options.count - 1) +
              " do not all exist");
    }
    return options;
}

// Returns a listening socket that the caller must close, or -1. bound receives the address in use,
// which for port 0 is where the caller learns the port that the system chose.
int Listen(const Options& options, int port, sockaddr_in& bound) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The cast loses nothing: ParseOptions has made sure that the last port of the range is at
    // most 65535.
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, options.address.c_str(), &address.sin_addr);  // checked by ParseOptions
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // With SO_REUSEADDR the simulator can be started again on the same port while connections of
    // the previous run are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof bound;
    // The calls run in this order and stop at the first failure; getsockname has to follow bind,
    // which settles the port. The backlog lets a few terminals wait while another one has its
    // session.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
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
        // The wait is cut into 200 ms pieces because a signal interrupts just one thread: with
        // several controllers the others notice the stop by coming back to the loop condition. A
        // timeout and an interrupted poll are treated alike.
        if (::poll(&pfd, 1, 200) <= 0) continue;
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
        // The terminal may have gone between poll and accept4; that is no reason to stop serving,
        // so the loop waits for the next one.
        if (fd < 0) continue;
        // A console answers each key at once: its echo is not held back
        // until the terminal acknowledges the previous one.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char text[INET_ADDRSTRLEN] = "?";
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        peer = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
        return fd;
    }
    return -1;
}

// Serves one controller's terminals one after the other until a stop is requested.
void Serve(int listener, const ProgramStore& store, const Options& options, const std::string& label) {
    // The label belongs to the thread, so it is set here, on the thread that serves, and not by
    // main for all.
    SetLogLabel(label);
    std::string peer;
    for (int fd; (fd = AcceptNext(listener, peer)) >= 0;) {
        LogLine("session with " + peer);
        Connection connection(fd);
        // Connection and session are new for each terminal, so no half-typed line or Telnet state
        // passes from one to the next. What a load has stored does remain, as the store outlives
        // the session.
        Session session(connection, store, static_cast<size_t>(options.block), options.negotiate, options.behaviour);
        try {
            session.Run();
        } catch (const SessionClosed& closed) {
            LogLine(std::string("session ended: ") + closed.what());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // Installed before the temporary folder is made: from here on SIGINT and SIGTERM set a flag
    // instead of ending the process, so main gets to its clean-up.
    InstallStopHandlers();

    std::filesystem::path folder;
    bool temporary = false;
    if (options.store.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR is treated like an unset one. The pattern has to end in six X
        // characters, which mkdtemp replaces in place; that is why it gets a writable buffer and
        // why folder is read from pattern afterwards.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vosta-sim-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "vosta-controller-sim: cannot create a temporary store: %s\n", std::strerror(errno));
            return 1;
        }
        folder = pattern;
        temporary = true;
    } else {
        folder = options.store;
    }
    // Called on each way out after this point. A folder named by --store is left alone, and the
    // error_code form keeps a failed removal from throwing.
    auto cleanUp = [&] {
        if (!temporary) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    };

    // One controller keeps the folder itself as its store; several keep 1, 2, ... in it.
    std::vector<ProgramStore> stores;
    for (long i = 1; i <= options.count; ++i) {
        const std::filesystem::path store = options.count == 1 ? folder : folder / std::to_string(i);
        std::error_code error;
        std::filesystem::create_directories(store, error);
        // This test decides, not the result of create_directories: a folder that was there already
        // is fine, while a plain file of that name is not.
        if (!std::filesystem::is_directory(store, error)) {
            std::fprintf(stderr, "vosta-controller-sim: not a folder: %s\n", store.c_str());
            cleanUp();
            return 1;
        }
        // All stores are added before any thread starts. The threads hold references into this
        // vector, and adding to it later could move its elements.
        stores.emplace_back(store);
        if (temporary || options.samples) stores.back().AddSamples();
    }

    std::vector<int> listeners;
    std::vector<int> ports;
    for (long i = 0; i < options.count; ++i) {
        sockaddr_in bound{};
        // Counted from 0 here, while the folders count from 1: with --port 5000 --count 3, ports
        // 5000, 5001 and 5002 serve the stores 1, 2 and 3.
        const int port = options.port == 0 ? 0 : options.port + static_cast<int>(i);
        const int listener = Listen(options, port, bound);
        if (listener < 0) {
            // Reported before the clean-up, whose own calls could change errno.
            std::fprintf(stderr, "vosta-controller-sim: cannot listen on %s port %d: %s\n", options.address.c_str(),
                         port, std::strerror(errno));
            for (const int open : listeners) ::close(open);
            cleanUp();
            return 1;
        }
        listeners.push_back(listener);
        ports.push_back(ntohs(bound.sin_port));
    }
    // Printed once all the ports are open, so whoever reads a line can connect at once; until
    // Serve accepts it, the connection waits in the backlog.
    for (const int port : ports) std::printf("listening %s %d\n", options.address.c_str(), port);
    // Into a pipe, stdout is buffered in full, and a program waiting for these lines would not see
    // them without the flush.
    std::fflush(stdout);
    for (long i = 0; i < options.count; ++i) {
        LogLine("listening on " + options.address + " port " + std::to_string(ports[i]) + ", store " +
                stores[i].Folder().string() + (temporary ? " (temporary)" : "") + ", blocks of " +
                std::to_string(options.block) + " bytes");
    }

    if (options.count == 1) {
        Serve(listeners[0], stores[0], options, "");
    } else {
        std::vector<std::thread> threads;
        for (long i = 0; i < options.count; ++i) {
            // The stores and options are passed by reference and must outlive the threads, which
            // the joins below ensure. The label is the port in use, so the log tells controllers
            // apart even with --port 0.
            threads.emplace_back(Serve, listeners[i], std::cref(stores[i]), std::cref(options),
                                 std::to_string(ports[i]));
        }
        for (std::thread& thread : threads) thread.join();
    }

    // Closed after every Serve has returned, so no thread can poll a descriptor that is closed or
    // already used for something else. The temporary folder goes last for the same reason: no
    // session is still using its store.
    for (const int listener : listeners) ::close(listener);
    cleanUp();
    LogLine("stopped");
    return 0;
}
