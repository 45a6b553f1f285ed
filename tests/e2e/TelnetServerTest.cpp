// The terminal against a standard Telnet server: Debian's inetutils telnetd on
// loopback, started for one connection by the small launcher below (telnetd
// expects an inetd to hand it the accepted socket as its standard input and
// output). The server negotiates its options before it starts the login; the
// login prompt must arrive on the terminal's screen as text.

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "support/LoopbackListener.h"
#include "support/LoopbackTerminal.h"
#include "support/SimProcess.h"

extern char** environ;

namespace vosta::test {
namespace {

constexpr const char* kTelnetd = "/usr/sbin/telnetd";
constexpr int kWaitMs = 20000;

// Listens on an ephemeral loopback port; Start accepts one connection and runs
// telnetd on it, as inetd would. The server is ended with the object.
class OneConnectionTelnetd {
public:
    OneConnectionTelnetd() : problem_(listener_.Problem()) {}
    ~OneConnectionTelnetd() { Stop(); }
    OneConnectionTelnetd(const OneConnectionTelnetd&) = delete;
    OneConnectionTelnetd& operator=(const OneConnectionTelnetd&) = delete;

    int Port() const { return listener_.Port(); }
    const std::string& Problem() const { return problem_; }

    // Accepts the connection (waiting at most timeoutMs) and starts
    // `telnetd -h` (no host information before the login) on it.
    bool Start(int timeoutMs) {
        const int connection = listener_.Accept(timeoutMs, SOCK_CLOEXEC);
        if (connection < 0) {
            problem_ = listener_.Problem();
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            posix_spawn_file_actions_adddup2(&actions, connection, fd);
        }
        char arg0[] = "telnetd";
        char arg1[] = "-h";
        char* argv[] = {arg0, arg1, nullptr};
        const int spawned = ::posix_spawn(&pid_, kTelnetd, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(connection);  // telnetd holds it now
        if (spawned != 0) {
            pid_ = -1;
            problem_ = std::string("cannot start ") + kTelnetd + ": " + std::strerror(spawned);
            return false;
        }
        return true;
    }

    // Whether telnetd has exited by itself; its status is then in `status`.
    bool Exited(int& status) {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

    // Waits up to a few seconds for telnetd to end by itself (it does when the
    // terminal closes the connection), then kills it.
    void Stop() {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Exited(status) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    LoopbackListener listener_{0, 1};
    pid_t pid_ = -1;
    std::string problem_;
};

// The screen's rows down to the cursor's, one line each.
std::string Screen(const LoopbackTerminal& t) {
    std::string text;
    for (int row = 0; row <= t.doc.cursorRow; ++row) text += t.RowText(row) + "\n";
    return text;
}

TEST(TelnetServerTest, LoginPromptOfTelnetdArrivesOnTheScreen) {
    if (!std::filesystem::exists(kTelnetd)) {
        GTEST_SKIP() << kTelnetd << " is missing: install the Debian package inetutils-telnetd (scripts/setup does)";
    }
    OneConnectionTelnetd server;
    ASSERT_GT(server.Port(), 0) << server.Problem();
    LoopbackTerminal t(LoopbackOptions().WithoutTransferDirectory());  // no file command yet
    t.view.hostAddress = "127.0.0.1";
    t.view.hostPort = server.Port();
    t.view.OnConnect();
    ASSERT_TRUE(t.doc.connected);
    ASSERT_TRUE(server.Start(kWaitMs)) << server.Problem();

    // Without the answers to its offers the server never asks for the
    // terminal type and never starts the login.
    const bool prompted =
        t.loop.RunUntil([&] { return t.CursorRowText().find("login:") != std::string::npos; }, kWaitMs);
    int status = 0;
    ASSERT_TRUE(prompted) << "no login prompt; screen:\n"
                          << Escaped(Screen(t)) << (server.Exited(status) ? "\ntelnetd has exited" : "");

    // No byte of the negotiation reached the grid, and none was read as a packet.
    for (int row = 0; row <= t.doc.cursorRow; ++row) {
        const std::string text = t.RowText(row);
        for (const char c : text) EXPECT_LT(static_cast<uint8_t>(c), 0xF0) << "row " << row << ": " << Escaped(text);
    }
    EXPECT_TRUE(t.boxes.shown.empty());

    // The terminal shows nothing of its own for a typed key: what appears is
    // the server's echo, which the terminal accepted.
    const std::string prompt = t.CursorRowText();
    t.view.OnChar('r');
    EXPECT_TRUE(t.loop.RunUntil([&] { return t.CursorRowText() == prompt + " r"; }, kWaitMs))
        << "cursor row \"" << Escaped(t.CursorRowText()) << "\"";
    EXPECT_TRUE(t.doc.connected);
}

}  // namespace
}  // namespace vosta::test
