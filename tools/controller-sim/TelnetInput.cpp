/*
 * Separates Telnet commands from console data with a state machine that moves one byte per call
 * and keeps its place in between, so a sequence may arrive in any number of pieces. A completed
 * option goes to TakeOption and a completed subnegotiation to EndSubnegotiation, which stores the
 * terminal type. Nothing is sent from here: answers are appended to the caller's reply, and the
 * opening and the type request are returned as bytes. The table of offers decides whether an
 * option byte is an answer to us or a request of the terminal's own.
 */
#include "TelnetInput.h"

#include "SimLog.h"

namespace vosta::sim {
namespace {

constexpr uint8_t kIac = 255;
constexpr uint8_t kDont = 254;
constexpr uint8_t kDo = 253;
constexpr uint8_t kWont = 252;
constexpr uint8_t kWill = 251;
constexpr uint8_t kSb = 250;
constexpr uint8_t kSe = 240;
constexpr uint8_t kTerminalType = 24;
constexpr uint8_t kTerminalSpeed = 32;
constexpr uint8_t kXDisplayLocation = 35;
constexpr uint8_t kOldEnviron = 36;
constexpr uint8_t kAuthentication = 37;
constexpr uint8_t kEncrypt = 38;
constexpr uint8_t kNewEnviron = 39;
constexpr uint8_t kIs = 0;
constexpr uint8_t kSend = 1;

// A subnegotiation longer than this is not one we care about; the rest of
// it is dropped rather than collected without bound.
constexpr size_t kMaxSubnegotiation = 64;

std::string Bytes(std::initializer_list<uint8_t> list) {
    std::string out;
    for (const uint8_t b : list) out += static_cast<char>(b);
    return out;
}

const char* VerbName(uint8_t verb) {
    switch (verb) {
        case kWill:
            return "WILL";
        case kWont:
            return "WONT";
        case kDo:
            return "DO";
        case kDont:
            return "DONT";
        default:
            return "?";
    }
}

}  // namespace

std::string TelnetInput::OpenNegotiation() {
    // Filling the table anew also forgets any answers already noted.
    offers_ = {{kWill, kAuthentication, false}, {kWill, kEncrypt, false},        {kDo, kTerminalType, false},
               {kDo, kTerminalSpeed, false},    {kDo, kXDisplayLocation, false}, {kDo, kNewEnviron, false},
               {kDo, kOldEnviron, false}};
    std::string bytes;
    for (const Offer& offer : offers_) bytes += Bytes({kIac, offer.verb, offer.option});
    LogLine("negotiating: offers sent");
    return bytes;
}

bool TelnetInput::OffersAnswered() const {
    // A refusal counts as an answer too. With an empty table the result is true, so it means
    // something only after OpenNegotiation.
    for (const Offer& offer : offers_) {
        if (!offer.answered) return false;
    }
    return true;
}

std::string TelnetInput::TerminalTypeRequest() { return Bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe}); }

int TelnetInput::Take(uint8_t b, std::string& reply) {
    switch (state_) {
        case State::Data:
            if (b == kIac) {
                state_ = State::Iac;
                return -1;
            }
            return b;
        case State::Iac:
            if (b == kIac) {  // IAC IAC: the data byte 255
                state_ = State::Data;
                return b;
            }
            if (b == kWill || b == kWont || b == kDo || b == kDont) {
                verb_ = b;
                state_ = State::Option;
            } else if (b == kSb) {
                // Cleared at the start, so bytes of an earlier subnegotiation cannot end up in
                // this one.
                sub_.clear();
                state_ = State::Sub;
            } else {
                state_ = State::Data;  // NOP, GA and the like: nothing to do
            }
            return -1;
        case State::Option:
            TakeOption(b, reply);
            state_ = State::Data;
            return -1;
        case State::Sub:
            if (b == kIac) {
                state_ = State::SubIac;
            } else if (sub_.size() < kMaxSubnegotiation) {
                // Past the limit the bytes are dropped, but the state still waits for IAC SE, so
                // the console data behind it is found correctly. Of 64 bytes, two are the option
                // and IS, which leaves 62 for a type name.
                sub_ += static_cast<char>(b);
            }
            return -1;
        case State::SubIac:
            if (b == kSe) {
                EndSubnegotiation();
                state_ = State::Data;
            } else {
                // IAC IAC inside a subnegotiation is one data byte 255. Any other byte after IAC
                // is dropped, and the subnegotiation goes on.
                if (b == kIac && sub_.size() < kMaxSubnegotiation) sub_ += static_cast<char>(b);
                state_ = State::Sub;
            }
            return -1;
    }
    return -1;
}

void TelnetInput::TakeOption(uint8_t option, std::string& reply) {
    // An answer to one of our own offers: DO or DONT after WILL, WILL or
    // WONT after DO. It is taken, and answered by nothing.
    const bool answersWill = verb_ == kDo || verb_ == kDont;
    for (Offer& offer : offers_) {
        // The direction must match as well as the option. After our DO 24, WILL 24 or WONT 24 is
        // an answer; a DO 24 from the terminal is a request of its own and is refused below with
        // WONT 24.
        if (offer.option == option && (offer.verb == kWill) == answersWill) {
            LogLine(std::string("answer ") + VerbName(verb_) + " " + std::to_string(option) +
                    (offer.answered ? " (again)" : ""));
            offer.answered = true;
            return;
        }
    }
    if (verb_ == kWill && option == kTerminalType) {
        LogLine("terminal offers TERMINAL-TYPE; asking for it");
        // Accepting and asking go out together. When negotiating, this is not reached: WILL 24 has
        // matched our DO 24 above, and the session sends the request itself.
        reply += Bytes({kIac, kDo, kTerminalType});
        reply += Bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe});
        return;
    }
    // Every other option is refused; refusals themselves are not answered,
    // so no negotiation can loop.
    if (verb_ == kWill) {
        LogLine("refusing WILL " + std::to_string(option));
        reply += Bytes({kIac, kDont, option});
    } else if (verb_ == kDo) {
        LogLine("refusing DO " + std::to_string(option));
        reply += Bytes({kIac, kWont, option});
    }
}

void TelnetInput::EndSubnegotiation() {
    // The length test comes first because both leading bytes are read. The bytes 24, 0, "VT100"
    // give the type VT100; 24, 0 alone gives an empty type, for which a negotiating session goes
    // on waiting.
    if (sub_.size() >= 2 && static_cast<uint8_t>(sub_[0]) == kTerminalType && static_cast<uint8_t>(sub_[1]) == kIs) {
        terminalType_ = sub_.substr(2);
        LogLine("terminal type " + Printable(terminalType_));
    } else {
        LogLine("ignored subnegotiation " + Printable(sub_));
    }
}

}  // namespace vosta::sim
