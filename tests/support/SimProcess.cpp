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

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::filesystem::path MakeTempFolder() {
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

SimProcess::SimProcess(const std::string& binary, std::vector<std::string> extraArgs,
                       bool withSamples) {
    m_folder = MakeTempFolder();
    m_store = m_folder / "store";
    std::filesystem::create_directory(m_store);
    const std::string logPath = (m_folder / "sim.log").string();

    std::vector<std::string> args = {binary, "--port", "0", "--store", m_store.string()};
    if (withSamples) args.push_back("--samples");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::filesystem::remove_all(m_folder);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = ::posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (spawned != 0) {
        m_pid = -1;
        Kill();
        throw std::runtime_error("cannot start " + binary + ": " + std::strerror(spawned));
    }

    // The first line names the port: "listening 127.0.0.1 41234".
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd pfd{m_stdout, POLLIN, 0};
        char buffer[256];
        const int ready = ::poll(&pfd, 1, MillisecondsUntil(deadline));
        const ssize_t n = ready > 0 ? ::read(m_stdout, buffer, sizeof buffer) : 0;
        if (n <= 0) {
            const std::string log = Log();
            Kill();
            throw std::runtime_error("simulator printed no port line; got \"" + Escaped(line) +
                                     "\", log: " + log);
        }
        line.append(buffer, static_cast<size_t>(n));
    }
    std::istringstream words(line);
    std::string word, address;
    words >> word >> address >> m_port;
    if (word != "listening" || m_port <= 0) {
        Kill();
        throw std::runtime_error("unexpected first line: " + Escaped(line));
    }
}

SimProcess::~SimProcess() { Kill(); }

void SimProcess::Kill() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_stdout >= 0) ::close(m_stdout);
    m_stdout = -1;
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    m_folder.clear();
}

int SimProcess::Terminate(std::chrono::milliseconds limit) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string SimProcess::Log() const { return ReadWhole(m_folder / "sim.log"); }

std::string SimProcess::ReadProgram(const std::string& name) const {
    if (!std::filesystem::exists(m_store / name)) {
        throw std::runtime_error("no program " + name + " in the store");
    }
    return ReadWhole(m_store / name);
}

void SimProcess::WriteProgram(const std::string& name, const std::string& bytes) const {
    std::ofstream out(m_store / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
}

LoopbackClient::LoopbackClient(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const std::string reason = std::strerror(errno);
        Close();
        throw std::runtime_error("cannot connect to port " + std::to_string(port) + ": " + reason);
    }
}

LoopbackClient::~LoopbackClient() { Close(); }

void LoopbackClient::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void LoopbackClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error(std::string("send failed: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void LoopbackClient::ReadMore(Clock::time_point deadline, std::string_view waitingFor) {
    pollfd pfd{m_fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, MillisecondsUntil(deadline));
    char buffer[4096];
    const ssize_t n = ready > 0 ? ::recv(m_fd, buffer, sizeof buffer, 0) : -1;
    if (n <= 0) {
        throw std::runtime_error(std::string(ready > 0 ? "connection closed" : "time-out") +
                                 " waiting for " + std::string(waitingFor) + "; received \"" +
                                 Escaped(m_pending) + "\"");
    }
    m_pending.append(buffer, static_cast<size_t>(n));
}

std::string LoopbackClient::ReadUntil(std::string_view end, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    size_t at;
    while ((at = m_pending.find(end)) == std::string::npos) {
        ReadMore(deadline, "\"" + Escaped(end) + "\"");
    }
    std::string got = m_pending.substr(0, at + end.size());
    m_pending.erase(0, at + end.size());
    return got;
}

std::string LoopbackClient::ReadExactly(size_t count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (m_pending.size() < count) ReadMore(deadline, std::to_string(count) + " bytes");
    std::string got = m_pending.substr(0, count);
    m_pending.erase(0, count);
    return got;
}

}  // namespace vosta::test
