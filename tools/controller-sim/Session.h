#pragma once
// One terminal's session at the console: banner, prompt, line editing and
// the commands, until the terminal disconnects.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "CommandTable.h"
#include "Connection.h"
#include "ConsoleLine.h"
#include "PacketLink.h"
#include "ProgramStore.h"
#include "TelnetInput.h"

namespace vosta::sim {

// How a controller departs from a plain one: faults on purpose, for tests
// and demonstrations of what a terminal or a backup run makes of them, and
// the pace of a controller busy with its own work. None by default.
struct ControllerBehaviour {
    bool noPrompt = false;             // the prompt is never sent
    std::optional<int> saveError;      // a save is answered "Save failed: CODE", no transfer
    std::optional<size_t> closeAfter;  // a save closes the connection once this many data bytes went out
    std::string saveName;              // the name a save's "B" packet carries instead of the typed one
    size_t saveRate = 0;               // when not 0, a save sends at most this many bytes a second
    bool endlessSave = false;          // a save's data never ends
    size_t saveFiles = 1;              // a save sends the program as this many files
    size_t loadRate = 0;               // when not 0, a load asks for at most this many bytes a second
    bool alterLoad = false;            // a load stores the program with a line added after its first
};

class Session {
public:
    // negotiate: open like a standard Telnet server (offers first, the
    // banner only once the terminal has answered them and named its type).
    Session(Connection& connection, const ProgramStore& store, size_t blockSize, bool negotiate = false,
            ControllerBehaviour behaviour = {})
        : connection_(connection),
          store_(store),
          blockSize_(blockSize),
          negotiate_(negotiate),
          behaviour_(std::move(behaviour)) {}

    // Returns only by SessionClosed.
    [[noreturn]] void Run();

private:
    // Sends the offers and waits for their answers, then asks for the
    // terminal type and waits for it.
    void Negotiate();
    void RunLine(const std::string& line);
    // The output of a command, each line ended by CR LF; the prompt follows.
    std::string Execute(const CommandLine& line);
    std::string Transfer(const CommandLine& line);
    std::string ListStore() const;
    std::string TypeProgram(const CommandLine& line) const;
    void Operate(const CommandLine& line);

    // The prompt after a command's output, unless it is left out on purpose.
    std::string Prompt() const;

    Connection& connection_;
    const ProgramStore& store_;
    size_t blockSize_;
    bool negotiate_;
    ControllerBehaviour behaviour_;
    TelnetInput telnet_;
    ConsoleLine console_;
    PacketLink link_{connection_};
};

}  // namespace vosta::sim
