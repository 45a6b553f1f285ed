#include "Session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ProgramTransfer.h"
#include "SimLog.h"
#include "StopSignal.h"

namespace vosta::sim {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBanner =
    "\r\nSimulated robot controller (vosta-controller-sim)\r\n"
    "Type help for the list of commands.\r\n";
constexpr const char* kPrompt = ">";
constexpr int kMaxBusySeconds = 600;

std::string Line(const std::string& text) { return text + "\r\n"; }

// The error for a file argument that is missing or no plain name. Returns
// the name to use, with ".as" added when it has no extension; empty with
// `error` set when the argument cannot be used.
std::string ProgramName(const CommandLine& line, std::string& error) {
    const std::string argument = FileArgument(line);
    if (argument.empty()) {
        error = "Error: no program name given.";
        return {};
    }
    if (!ProgramStore::IsValidName(argument)) {
        error = "Error: not a program name: " + argument;
        return {};
    }
    return ProgramStore::WithDefaultExtension(argument);
}

// Stored text shown on the console: line ends as CR LF, and no control
// byte that the terminal would act on (ENQ would start a transfer there).
std::string ForConsole(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    char previous = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            if (previous != '\r') out += '\r';
            out += '\n';
        } else if (c == '\r' || c == '\t' || (b >= 0x20 && b != 0x7F && b != 0xFF)) {
            out += c;
        } else {
            out += '.';
        }
        previous = c;
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

}  // namespace

void Session::Negotiate() {
    m_connection.Send(m_telnet.OpenNegotiation());
    bool asked = false;
    while (m_telnet.TerminalType().empty()) {
        const int raw = m_connection.ReadByte(std::nullopt);
        std::string reply;
        if (m_telnet.Take(static_cast<uint8_t>(raw), reply) >= 0) {
            LogLine("console byte before the login dropped");
        }
        if (!reply.empty()) m_connection.Send(reply);
        if (!asked && m_telnet.OffersAnswered()) {
            LogLine("every offer answered; asking for the terminal type");
            m_connection.Send(TelnetInput::TerminalTypeRequest());
            asked = true;
        }
    }
}

void Session::Run() {
    if (m_negotiate) Negotiate();
    m_connection.Send(std::string(kBanner) + kPrompt);
    for (;;) {
        const int raw = m_connection.ReadByte(std::nullopt);
        std::string reply;
        const int data = m_telnet.Take(static_cast<uint8_t>(raw), reply);
        if (data >= 0 && m_console.Take(static_cast<uint8_t>(data), reply)) {
            // The LF of a CR LF that has already arrived belongs to this line.
            if (m_console.WaitingForLfAfterCr()) {
                const int next = m_connection.PeekIfReady();
                if (next == '\n' || next == 0) {
                    m_connection.SkipByte();
                    m_console.TakeLfAfterCr();
                }
            }
            m_connection.Send(reply);  // the echo, ending in CR LF
            RunLine(m_console.Line());
            continue;
        }
        if (!reply.empty()) m_connection.Send(reply);
    }
}

void Session::RunLine(const std::string& line) {
    LogLine("line \"" + Printable(line) + "\"");
    const CommandLine parsed = ParseCommandLine(line);
    std::string output;
    if (!parsed.word.empty()) output = Execute(parsed);
    m_connection.Send(output + kPrompt);
}

std::string Session::Execute(const CommandLine& line) {
    switch (line.command) {
    case Command::Save:
    case Command::Load:
        return Transfer(line);
    case Command::Fdirectory:
    case Command::Fdelete:
    case Command::Format:
        return Line("No disk drive is connected to this controller.");
    case Command::Dir:
        return ListStore();
    case Command::Type:
        return TypeProgram(line);
    case Command::Busy:
        Operate(line);
        return Line("Operation finished.");
    case Command::Help:
        return Line("Commands: save NAME, load NAME (and vsave, vload, zbsave, zbload, ...),") +
               Line("dir, type NAME, busy SECONDS, help.");
    case Command::None:
        break;
    }
    return Line("Error: unknown command: " + line.word);
}

std::string Session::Transfer(const CommandLine& line) {
    std::string error;
    const std::string name = ProgramName(line, error);
    if (name.empty()) return Line(error);
    LogLine((line.command == Command::Save ? "saving " : "loading ") + name);
    const std::string report =
        line.command == Command::Save ? SaveToTerminal(m_link, m_store, name, m_blockSize, m_pace)
                                      : LoadFromTerminal(m_link, m_store, name, m_pace);
    LogLine(report);
    return Line(report);
}

std::string Session::ListStore() const {
    const auto programs = m_store.List();
    if (programs.empty()) return Line("No programs.");
    std::string out;
    for (const auto& [name, size] : programs) {
        char row[128];
        std::snprintf(row, sizeof row, "%-24s %10ju", name.c_str(), size);
        out += Line(row);
    }
    return out + Line(std::to_string(programs.size()) + " program(s)");
}

std::string Session::TypeProgram(const CommandLine& line) const {
    std::string error;
    const std::string name = ProgramName(line, error);
    if (name.empty()) return Line(error);
    std::string problem;
    const auto program = m_store.Read(name, &problem);
    if (!program) return Line("Error: " + problem);
    return ForConsole(*program);
}

// A controller at work: one line every 100 ms. What the terminal sends
// meanwhile waits in the connection and is taken once the work is done.
void Session::Operate(const CommandLine& line) {
    int seconds = line.args.empty() ? 1 : std::atoi(line.args.front().c_str());
    if (seconds < 1) seconds = 1;
    if (seconds > kMaxBusySeconds) seconds = kMaxBusySeconds;
    const int steps = seconds * 10;
    LogLine("operating for " + std::to_string(seconds) + " s");
    auto next = Clock::now();
    for (int step = 1; step <= steps; ++step) {
        next += 100ms;
        std::this_thread::sleep_until(next);
        if (StopRequested()) throw SessionClosed("simulator stopping");
        m_connection.Send(Line("Operating: step " + std::to_string(step) + " of " +
                               std::to_string(steps)));
    }
}

}  // namespace vosta::sim
