#pragma once
// The Telnet layer of the console input: takes the terminal's bytes one by
// one, keeps IAC sequences out of the console data and answers option
// offers. The terminal offers TERMINAL-TYPE (IAC WILL 24); the controller
// accepts it and asks for the type, which the terminal then names in an
// IAC SB 24 IS ... IAC SE.
//
// Negotiating like a standard Telnet server instead, the controller opens
// with offers and requests of its own and asks for the terminal type only
// once every one of them has its answer.

#include <cstdint>
#include <string>
#include <vector>

namespace vosta::sim {

class TelnetInput {
public:
    // Returns the byte when it is console data, or -1 when it belonged to a
    // Telnet command. Answers to send go to the end of `reply`.
    int Take(uint8_t b, std::string& reply);

    // The type named by the terminal's last TERMINAL-TYPE IS; empty if none.
    const std::string& TerminalType() const { return terminalType_; }

    // A standard server's opening: WILL AUTHENTICATION, WILL ENCRYPT, DO
    // TERMINAL-TYPE, DO TSPEED, DO XDISPLOC, DO NEW-ENVIRON, DO OLD-ENVIRON.
    // Returns the bytes to send; from then on the answers are taken as such
    // (logged, never answered back), and the terminal's WILL TERMINAL-TYPE
    // counts as the answer to DO TERMINAL-TYPE.
    std::string OpenNegotiation();
    // Every offer of the opening has had its answer.
    bool OffersAnswered() const;
    // The terminal-type request, IAC SB 24 SEND IAC SE.
    static std::string TerminalTypeRequest();

private:
    struct Offer {
        uint8_t verb;  // WILL or DO, as sent
        uint8_t option;
        bool answered;
    };

    enum class State { Data, Iac, Option, Sub, SubIac };

    void TakeOption(uint8_t option, std::string& reply);
    void EndSubnegotiation();

    State state_ = State::Data;
    uint8_t verb_ = 0;  // WILL, WONT, DO or DONT awaiting its option
    std::string sub_;   // subnegotiation bytes, option first
    std::string terminalType_;
    std::vector<Offer> offers_;  // empty unless negotiating
};

}  // namespace vosta::sim
