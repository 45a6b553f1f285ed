#pragma once
// One terminal's session at the console: banner, prompt, line editing and
// the commands, until the terminal disconnects.

#include <chrono>
#include <cstddef>
#include <string>

#include "CommandTable.h"
#include "ConsoleLine.h"
#include "Connection.h"
#include "PacketLink.h"
#include "ProgramStore.h"
#include "TelnetInput.h"

namespace vosta::sim {

class Session {
public:
    // negotiate: open like a standard Telnet server (offers first, the
    // banner only once the terminal has answered them and named its type).
    // pace: the wait before each block of a transfer.
    Session(Connection& connection, const ProgramStore& store, size_t blockSize, bool negotiate = false,
            std::chrono::milliseconds pace = std::chrono::milliseconds(0))
        : m_connection(connection), m_store(store), m_blockSize(blockSize), m_negotiate(negotiate), m_pace(pace) {}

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

    Connection& m_connection;
    const ProgramStore& m_store;
    size_t m_blockSize;
    bool m_negotiate;
    std::chrono::milliseconds m_pace;
    TelnetInput m_telnet;
    ConsoleLine m_console;
    PacketLink m_link{m_connection};
};

}  // namespace vosta::sim
