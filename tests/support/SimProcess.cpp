/*
 * Runs a simulator as a child process and talks to it over TCP. The constructor makes a temporary
 * folder, spawns the binary with its standard output on a pipe and its standard error in a log
 * there, then reads the ports from the pipe for clients to connect to. Kill takes down process,
 * pipe and folder together, whereas Terminate ends just the process, so the log and the store can
 * still be read. A client's reads share one buffer: bytes past one answer serve the next read.
 */
#include "SimProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace vosta::test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as no timeout at all; a passed deadline thus
// still polls once without waiting.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::filesystem::path MakeTempFolder() {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "vosta-simtest-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    return pattern;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::string Escaped(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and b >> 4 no valid index.
        // 0x9C gives "\x9c", and a backslash "\x5c", so that it can't be mistaken for the start of
        // an escape.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

SimProcess::SimProcess(const std::string& binary, std::vector<std::string> extraArgs, bool withSamples, int count) {
    folder_ = MakeTempFolder();
    store_ = folder_ / "store";
    std::filesystem::create_directory(store_);
    const std::string logPath = (folder_ / "sim.log").string();

    std::vector<std::string> args = {binary, "--port", "0", "--store", store_.string()};
    if (withSamples) args.push_back("--samples");
    if (count > 1) {
        args.push_back("--count");
        args.push_back(std::to_string(count));
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its
    // standard output stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        // A constructor that throws gets no destructor call, so each failure from here on cleans
        // up by itself.
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = ::posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // The parent's write end is closed by now, so a child that exits early shows up as end of file
    // instead of a wait until the deadline.
    stdout_ = pipeFds[0];
    if (spawned != 0) {
        // posix_spawn returns its error rather than setting errno, and may leave the pid
        // unspecified; -1 keeps Kill from signalling a stranger.
        pid_ = -1;
        Kill();
        throw std::runtime_error("cannot start " + binary + ": " + std::strerror(spawned));
    }

    // The first lines name the ports, one for each controller: "listening 127.0.0.1 41234".
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string line;
    // Newlines are counted, not reads, since one read may bring half a line or several. A count of
    // 0 or less still waits for one line.
    while (std::count(line.begin(), line.end(), '\n') < std::max(count, 1)) {
        pollfd pfd{stdout_, POLLIN, 0};
        char buffer[256];
        const int ready = ::poll(&pfd, 1, MillisecondsUntil(deadline));
        const ssize_t n = ready > 0 ? ::read(stdout_, buffer, sizeof buffer) : 0;
        if (n <= 0) {
            // Taken before Kill, which deletes the log with the folder.
            const std::string log = Log();
            Kill();
            throw std::runtime_error("simulator printed no port line; got \"" + Escaped(line) + "\", log: " + log);
        }
        line.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream lines(line);
    for (int i = 0; i < std::max(count, 1); ++i) {
        std::string word, address;
        int port = 0;
        lines >> word >> address >> port;
        if (word != "listening" || port <= 0) {
            Kill();
            throw std::runtime_error("unexpected first lines: " + Escaped(line));
        }
        ports_.push_back(port);
    }
    port_ = ports_.front();
}

SimProcess::~SimProcess() { Kill(); }

// Safe to repeat, as each member is reset once released. The child is reaped before the folder
// goes, so it can't write there during the removal.
void SimProcess::Kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
}

// Asks every 20 ms whether the child has exited. Clearing pid_ after the reaping matters: the
// system may reuse the number, and Kill would hit another process. An exit through a signal also
// gives -1.
int SimProcess::Terminate(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string SimProcess::Log() const { return ReadWhole(folder_ / "sim.log"); }

std::string SimProcess::ReadProgram(const std::string& name) const {
    // ReadWhole returns an empty string for a file it can't open, so a missing program has to be
    // caught here.
    if (!std::filesystem::exists(store_ / name)) {
        throw std::runtime_error("no program " + name + " in the store");
    }
    return ReadWhole(store_ / name);
}

void SimProcess::WriteProgram(const std::string& name, const std::string& bytes) const {
    std::ofstream out(store_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
}

LoopbackClient::LoopbackClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Kept before Close, whose own call may change errno.
        const std::string reason = std::strerror(errno);
        Close();
        throw std::runtime_error("cannot connect to port " + std::to_string(port) + ": " + reason);
    }
}

LoopbackClient::~LoopbackClient() { Close(); }

void LoopbackClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection
// into an exception here instead of a SIGPIPE that would end the test program.
void LoopbackClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error(std::string("send failed: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void LoopbackClient::ReadMore(Clock::time_point deadline, std::string_view waitingFor) {
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, MillisecondsUntil(deadline));
    char buffer[4096];
    const ssize_t n = ready > 0 ? ::recv(fd_, buffer, sizeof buffer, 0) : -1;
    if (n <= 0) {
        throw std::runtime_error(std::string(ready > 0 ? "connection closed" : "time-out") + " waiting for " +
                                 std::string(waitingFor) + "; received \"" + Escaped(pending_) + "\"");
    }
    pending_.append(buffer, static_cast<size_t>(n));
}

// Looks in pending_ before reading: with "ab\r\ncd" there and the end "\r\n" it returns "ab\r\n"
// at once and leaves "cd". The deadline covers the whole call, however many reads it takes.
std::string LoopbackClient::ReadUntil(std::string_view end, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    size_t at;
    while ((at = pending_.find(end)) == std::string::npos) {
        ReadMore(deadline, "\"" + Escaped(end) + "\"");
    }
    std::string got = pending_.substr(0, at + end.size());
    pending_.erase(0, at + end.size());
    return got;
}

std::string LoopbackClient::ReadExactly(size_t count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (pending_.size() < count) ReadMore(deadline, std::to_string(count) + " bytes");
    std::string got = pending_.substr(0, count);
    pending_.erase(0, count);
    return got;
}

}  // namespace vosta::test
