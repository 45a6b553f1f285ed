#pragma once
// The Telnet layer of the console input: takes the terminal's bytes one by
// one, keeps IAC sequences out of the console data and answers option
// offers. The terminal offers TERMINAL-TYPE (IAC WILL 24); the controller
// accepts it and asks for the type, which the terminal then names in an
// IAC SB 24 IS ... IAC SE.

#include <cstdint>
#include <string>

namespace vosta::sim {

class TelnetInput {
public:
    // Returns the byte when it is console data, or -1 when it belonged to a
    // Telnet command. Answers to send go to the end of `reply`.
    int Take(uint8_t b, std::string& reply);

    // The type named by the terminal's last TERMINAL-TYPE IS; empty if none.
    const std::string& TerminalType() const { return m_terminalType; }

private:
    enum class State { Data, Iac, Option, Sub, SubIac };

    void TakeOption(uint8_t option, std::string& reply);
    void EndSubnegotiation();

    State m_state = State::Data;
    uint8_t m_verb = 0;       // WILL, WONT, DO or DONT awaiting its option
    std::string m_sub;        // subnegotiation bytes, option first
    std::string m_terminalType;
};

}  // namespace vosta::sim
