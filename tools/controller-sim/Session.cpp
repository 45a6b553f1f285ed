/*
 * Runs one terminal's console dialogue. Each raw byte goes through the Telnet layer first, and
 * what remains as data goes to the line editor; a finished line is echoed, parsed and executed,
 * and its output is sent together with the next prompt. Commands hand their output back as text,
 * except busy, which also sends a line per step while it works. Save and load use the packet link
 * on the same connection, so console input and packets share one byte stream and must not overlap.
 * Everything happens on the calling thread, and an exception is the way out of Run.
 */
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
    // The check above sees the name as typed; the extension is added only to a name that passed
    // it.
    return ProgramStore::WithDefaultExtension(argument);
}

// Stored text shown on the console: line ends as CR LF, and no control
// byte that the terminal would act on (ENQ would start a transfer there).
std::string ForConsole(const std::string& text) {
    std::string out;
    // The extra sixteenth leaves room for the CRs added below: enough when lines average 16 bytes
    // or more, while shorter ones merely make the string grow.
    out.reserve(text.size() + text.size() / 16);
    char previous = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n') {
            // previous holds the last source byte, not the last one written, so "a\n" gains a CR
            // while "a\r\n" passes unchanged.
            if (previous != '\r') out += '\r';
            out += '\n';
        } else if (c == '\r' || c == '\t' || (b >= 0x20 && b != 0x7F && b != 0xFF)) {
            // Bytes 0x80 to 0xFE pass as they are. 0xFF takes the other branch, because a Telnet
            // peer would read it as the start of a command and nothing here doubles it.
            out += c;
        } else {
            out += '.';
        }
        previous = c;
    }
    // The prompt must start on a line of its own, so an unfinished last line is ended here. An
    // empty program stays empty and shows just the prompt.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

}  // namespace

std::string Session::Prompt() const { return behaviour_.noPrompt ? std::string() : std::string(kPrompt); }

void Session::Negotiate() {
    connection_.Send(telnet_.OpenNegotiation());
    bool asked = false;
    while (telnet_.TerminalType().empty()) {
        const int raw = connection_.ReadByte(std::nullopt);
        std::string reply;
        // Take has to see every byte, since it also advances the Telnet state; a data byte it
        // gives back is dropped because console_ takes no input until the banner is out.
        if (telnet_.Take(static_cast<uint8_t>(raw), reply) >= 0) {
            LogLine("console byte before the login dropped");
        }
        if (!reply.empty()) connection_.Send(reply);
        // The loop goes on for every byte of the terminal's answer, so without asked the request
        // would be repeated for each of them.
        if (!asked && telnet_.OffersAnswered()) {
            LogLine("every offer answered; asking for the terminal type");
            connection_.Send(TelnetInput::TerminalTypeRequest());
            asked = true;
        }
    }
}

void Session::Run() {
    if (negotiate_) Negotiate();
    connection_.Send(std::string(kBanner) + Prompt());
    for (;;) {
        const int raw = connection_.ReadByte(std::nullopt);
        std::string reply;
        const int data = telnet_.Take(static_cast<uint8_t>(raw), reply);
        // Both layers append to the same reply: a Telnet answer or the echo of a key. For a byte
        // of a Telnet command, data is -1 and the line editor is not called. A true result means
        // that the line is complete.
        if (data >= 0 && console_.Take(static_cast<uint8_t>(data), reply)) {
            // The LF of a CR LF that has already arrived belongs to this line.
            if (console_.WaitingForLfAfterCr()) {
                const int next = connection_.PeekIfReady();
                // Telnet sends a bare CR as CR NUL, so 0 is taken like LF. Left in the connection,
                // this byte would be the first one that a transfer started by the line reads. Any
                // other byte was merely peeked at and stays for the next read.
                if (next == '\n' || next == 0) {
                    connection_.SkipByte();
                    console_.TakeLfAfterCr();
                }
            }
            connection_.Send(reply);  // the echo, ending in CR LF
            RunLine(console_.Line());
            continue;
        }
        if (!reply.empty()) connection_.Send(reply);
    }
}

void Session::RunLine(const std::string& line) {
    LogLine("line \"" + Printable(line) + "\"");
    const CommandLine parsed = ParseCommandLine(line);
    std::string output;
    if (!parsed.word.empty()) output = Execute(parsed);
    // Output and prompt leave in one send. An empty line gets the prompt alone, and an exception
    // out of Execute skips both.
    connection_.Send(output + Prompt());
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
        // RunLine passes no empty word, so None here stands for a word that was not recognised,
        // and the error below names it.
        case Command::None:
            break;
    }
    return Line("Error: unknown command: " + line.word);
}

std::string Session::Transfer(const CommandLine& line) {
    std::string error;
    const std::string name = ProgramName(line, error);
    if (name.empty()) return Line(error);
    // The name is checked before this, so a save without a usable name reports that error even
    // when a save error was asked for.
    if (line.command == Command::Save && behaviour_.saveError) {
        LogLine("save " + name + " refused with code " + std::to_string(*behaviour_.saveError) + " as asked");
        return Line("Save failed: " + std::to_string(*behaviour_.saveError));
    }
    LogLine((line.command == Command::Save ? "saving " : "loading ") + name);
    // The braces fill SaveBehaviour by position. Its rate and file count are both size_t, so
    // swapping them would still compile: keep this order in step with the struct.
    const std::string report = line.command == Command::Save
                                   ? SaveToTerminal(link_, store_, name, blockSize_,
                                                    {behaviour_.saveName, behaviour_.closeAfter, behaviour_.saveRate,
                                                     behaviour_.endlessSave, behaviour_.saveFiles})
                                   : LoadFromTerminal(link_, store_, name, behaviour_.loadRate, behaviour_.alterLoad);
    LogLine(report);
    return Line(report);
}

std::string Session::ListStore() const {
    const auto programs = store_.List();
    if (programs.empty()) return Line("No programs.");
    std::string out;
    for (const auto& [name, size] : programs) {
        char row[128];
        // A usual row is 24 + 1 + 10 = 35 characters. A longer name widens it, and snprintf cuts
        // the row at 127 characters instead of running past the buffer.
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
    const auto program = store_.Read(name, &problem);
    if (!program) return Line("Error: " + problem);
    return ForConsole(*program);
}

// A controller at work: one line every 100 ms. What the terminal sends
// meanwhile waits in the connection and is taken once the work is done.
void Session::Operate(const CommandLine& line) {
    // atoi yields 0 for text that is no number, so "busy abc" works for 1 second, as "busy 0"
    // does, and "busy 9999" is cut to 600.
    int seconds = line.args.empty() ? 1 : std::atoi(line.args.front().c_str());
    if (seconds < 1) seconds = 1;
    if (seconds > kMaxBusySeconds) seconds = kMaxBusySeconds;
    const int steps = seconds * 10;
    LogLine("operating for " + std::to_string(seconds) + " s");
    auto next = Clock::now();
    for (int step = 1; step <= steps; ++step) {
        // The deadline advances from the previous deadline, not from the present time, so the time
        // spent sending does not add up over the steps; after a slow send the next steps catch up.
        next += 100ms;
        std::this_thread::sleep_until(next);
        // Checked at each step, so that a stop need not wait for up to 600 seconds of work.
        if (StopRequested()) throw SessionClosed("simulator stopping");
        connection_.Send(Line("Operating: step " + std::to_string(step) + " of " + std::to_string(steps)));
    }
}

}  // namespace vosta::sim
