#include "terminal/ReceiveInterpreter.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "text/ControlBytes.h"

namespace vosta {
namespace {

using enum TelnetCommandState;

// What a byte after IAC does to the command: the state that follows for the
// commands the terminal knows (the option requests wait for their option, the
// commands without one are consumed), none for a byte that is no command,
// which ends the command and is taken as in the ground state.
constexpr std::array<std::optional<TelnetCommandState>, 256> kStateAfterIac = [] {
    std::array<std::optional<TelnetCommandState>, 256> states{};
    states[kTelnetDo] = DoOption;
    states[kTelnetDont] = DontOption;
    states[kTelnetWill] = WillOption;
    states[kTelnetWont] = WontOption;
    states[kTelnetSb] = AfterSb;
    states[kTelnetIac] = AfterIac;
    for (const uint8_t command :
         {kTelnetNop, kTelnetDataMark, kTelnetBreak, kTelnetInterruptProcess, kTelnetAbortOutput, kTelnetAreYouThere,
          kTelnetEraseCharacter, kTelnetEraseLine, kTelnetGoAhead})
        states[command] = Ground;
    return states;
}();

// A byte that a run of plain data can hold: nothing acts on it in the ground state.
bool IsPlain(uint8_t b) { return b >= 0x20 && b != kTelnetIac; }

// Eight bytes as one word, the first byte in the lowest bits.
uint64_t EightBytes(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// Marks the bytes of a word that are not plain (below 0x20, or IAC) with their
// high bit. The lowest mark is exact; above it, a borrow may mark plain bytes
// as well, so only the lowest mark tells where plain data ends.
uint64_t NotPlainMarks(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
    const uint64_t below20 = (word - 0x20 * kOnes) & ~word & kHighBits;
    const uint64_t iac = (~word - kOnes) & word & kHighBits;  // a zero byte of ~word
    return below20 | iac;
}

}  // namespace

void ReceiveInterpreter::ResetBurstState() {
    receiveBusy = false;
    receiveLength = 0;
    receivePosition = 0;
    readPending_ = false;
}

void ReceiveInterpreter::ForgetOptionAnswers() { std::memset(lastAnswer_, 0, sizeof lastAnswer_); }

void ReceiveInterpreter::ProcessReceive() {
    if (!doc_.connected) return;
    if (receiveBusy) {
        // A message box of the running pass let this notification in. Reading
        // now would overwrite the buffer under that pass; serve it afterwards.
        readPending_ = true;
        return;
    }
    do {
        readPending_ = false;
        receiveBusy = true;
        receiveLength = 0;
        std::memset(receiveBuffer, 0, kReceiveBufferSize);
        const int n = connection_.ReceiveAvailable(receiveBuffer, kReceiveBufferSize);
        receiveLength = n;
        if (n > 0) {
            receivePosition = 0;
            receiveBuffer[n] = 0;
            messages_.BeginReadPass();  // one box per message in the pass
            Interpret(receiveBuffer, receivePosition, receiveLength, true);
            messages_.EndReadPass();
        }
        receiveBusy = false;
    } while (readPending_ && doc_.connected);
}

void ReceiveInterpreter::InterpretBytes(const uint8_t* bytes, int& position, int length) {
    Interpret(bytes, position, length, false);
}

// Inline: the receive loop takes every CR, LF and ESC here.
inline void ReceiveInterpreter::ControlByte(uint8_t b, const uint8_t* bytes, int& position, int length) {
    switch (b) {
        case kEnq:
            ServePacket(bytes, position, length);
            break;
        case kBel:
            writer_.MessageBeep();
            break;
        case kBs:
            writer_.Backspace(heldLeadByte);
            break;
        case kLf:
            writer_.LineFeed(heldLeadByte);
            break;
        case kCr:
            writer_.CarriageReturn(heldLeadByte);
            break;
        case kEsc:
            escapeMode = true;
            break;
        case kTelnetIac:
            telnetState = AfterIac;  // a command begins
            break;
        default:
            DataByte(b);
            break;
    }
}

void ReceiveInterpreter::Interpret(const uint8_t* bytes, int& position, int length, bool sharedBuffer) {
    writer_.BeginPass();
    if (sharedBuffer && transfer_.ReaderState() != 0 && position < length) {
        // A packet cut by the end of the last burst: the reader continues it
        // from the first byte. Only the end of a burst leaves a packet cut, so
        // this happens here and nowhere later in the pass.
        --position;
        telnetState = Ground;
        ServePacket(bytes, position, length);
        ++position;
    }
    for (; position < length; ++position) {
        const uint8_t b = bytes[position];
        if (telnetState == Ground && IsPlain(b)) {
            // The common case: outside any Telnet command, a data byte that no
            // Telnet state acts on.
            if (escapeMode) {
                // The plain bytes of a sequence are all collected here, up to
                // its end: nothing else acts on them.
                bool goesOn = escape_.CollectEscapeByte(doc_, b, heldLeadByte);
                while (goesOn && position + 1 < length && IsPlain(bytes[position + 1])) {
                    goesOn = escape_.CollectEscapeByte(doc_, bytes[++position], heldLeadByte);
                }
                if (!goesOn) escapeMode = false;
            } else if (storeRuns_ && heldLeadByte.heldLeadByte == 0 && doc_.cursorCol < kColumns - 1) {
                // With no lead byte held, it and the plain bytes after it are
                // stored at once, up to column 78; column 79 takes the byte path.
                const int run = PlainRunLength(bytes + position, length - position);
                writer_.PutRun(bytes + position, run, heldLeadByte);
                position += run - 1;
            } else if (writer_.PutByte(b, heldLeadByte)) {
                Wrap();
            }
            continue;
        }
        if (telnetState != Ground && TelnetCommandByte(b)) continue;
        ControlByte(b, bytes, position, length);
    }
    writer_.RequestRepaint();
}

bool ReceiveInterpreter::TelnetCommandByte(uint8_t b) {
    switch (telnetState) {
        case TerminalTypeSubnegotiation:  // inside SB TERMINAL-TYPE ... IAC SE
            if (b == kTelnetSe) {
                telnetState = Ground;
                AnswerTerminalType();
            }
            return true;
        case DoOption:
        case DontOption:
        case WillOption:
        case WontOption:
            // The option byte, whatever its value: never data, never a control byte.
            TakeOption(b);
            return true;
        case AfterIac:
            if (const std::optional<TelnetCommandState> next = kStateAfterIac[b]) {
                telnetState = *next;
                return true;
            }
            break;
        case AfterSb:
            if (b == kTelnetOptionTerminalType) {
                telnetState = TerminalTypeSubnegotiation;
                return true;
            }
            break;
        case Ground:
            break;
    }
    telnetState = Ground;
    return false;
}

void ReceiveInterpreter::Wrap() {
    int position = 0;
    Interpret(kCrLf, position, 2, false);  // the wrap after column 79
}

// A run holds the bytes that the byte path would store one after the other
// with nothing acting in between (no send, no box, no packet, no wrap): bytes
// of 0x20 and above but IAC, within this burst, and ending before column 79.
// So the cursor and the pair state, read once for the run, are what each of
// its bytes would have found.
int ReceiveInterpreter::PlainRunLength(const uint8_t* bytes, int count) const {
    const int room = kColumns - 1 - doc_.cursorCol;
    const int limit = count < room ? count : room;
    int n = 1;                        // the first byte is plain: the caller has seen it
    for (; n + 8 <= limit; n += 8) {  // eight bytes at a time while they are all plain
        const uint64_t marks = NotPlainMarks(EightBytes(bytes + n));
        if (marks != 0) return n + std::countr_zero(marks) / 8;
    }
    while (n < limit && IsPlain(bytes[n])) ++n;
    return n;
}

void ReceiveInterpreter::DataByte(uint8_t b) {
    if (escapeMode) {
        if (!escape_.CollectEscapeByte(doc_, b, heldLeadByte)) escapeMode = false;
    } else if (writer_.PutByte(b, heldLeadByte)) {
        Wrap();
    }
}

void ReceiveInterpreter::ServePacket(const uint8_t* bytes, int& position, int length) {
    const int result = transfer_.ServeTransferPacket(bytes, position, length);
    if (result >= 0) return;
    if (IsProtocolFault(result)) {
        messages_.ShowProtocolFault(result);
        return;
    }
    const char* text = messages_.GetMessageText(result);
    int textPosition = 0;
    Interpret(reinterpret_cast<const uint8_t*>(text), textPosition, static_cast<int>(std::strlen(text)), false);
}

void ReceiveInterpreter::AnswerTerminalType() { SendTelnet(kTerminalTypeAnswer, sizeof kTerminalTypeAnswer); }

// The option requests of a server that is not the controller: the terminal
// takes up echo and suppress-go-ahead when offered and refuses every other
// option. DO TERMINAL-TYPE needs no answer: the terminal offered WILL
// TERMINAL-TYPE at connect.
void ReceiveInterpreter::TakeOption(uint8_t option) {
    const TelnetCommandState request = telnetState;
    telnetState = Ground;
    uint8_t answer = 0;
    switch (request) {
        case DoOption:
            if (option != kTelnetOptionTerminalType) answer = kTelnetWont;
            break;
        case WillOption:
            answer = option == kTelnetOptionEcho || option == kTelnetOptionSuppressGoAhead ? kTelnetDo : kTelnetDont;
            break;
        case WontOption:
            if (lastAnswer_[option] == kTelnetDo) answer = kTelnetDont;  // it stops what the terminal agreed to
            break;
        default:  // DONT: the terminal does nothing it could stop
            break;
    }
    if (answer == 0 || lastAnswer_[option] == answer) return;
    lastAnswer_[option] = answer;  // given, even when the send fails: a broken connection shows in its close
    const uint8_t bytes[3] = {kTelnetIac, answer, option};
    SendTelnet(bytes, sizeof bytes);
}

void ReceiveInterpreter::SendTelnet(const uint8_t* bytes, int count) {
    if (connection_.SendRaw(bytes, count) != count) {
        messages_.ShowMessage(kTerminalTypeNotSent, BoxStyle::Ok);
    }
}

}  // namespace vosta
