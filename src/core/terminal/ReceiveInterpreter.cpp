#include "terminal/ReceiveInterpreter.h"

#include <cstring>

namespace vosta {
namespace {

constexpr uint8_t ENQ = 5, BEL = 7, BS = 8, LF = 10, CR = 13, ESC = 27;
constexpr uint8_t IAC = 255, DO = 253, SB = 250, SE = 240, TERMINAL_TYPE = 24;
constexpr uint8_t kCrLf[2] = {CR, LF};

}  // namespace

void ReceiveInterpreter::ResetBurstState() {
    ReceiveBusy = 0;
    ReceiveLength = 0;
    ReceivePosition = 0;
    readPending_ = false;
}

void ReceiveInterpreter::ProcessReceive() {
    if (!doc_.m_bConnected) return;
    if (ReceiveBusy) {
        // A message box of the running pass let this notification in. Reading
        // now would overwrite the buffer under that pass; serve it afterwards.
        readPending_ = true;
        return;
    }
    do {
        readPending_ = false;
        ReceiveBusy = 1;
        ReceiveLength = 0;
        std::memset(ReceiveBuffer, 0, kReceiveBufferSize);
        const int n = connection_.ReceiveAvailable(ReceiveBuffer, kReceiveBufferSize);
        ReceiveLength = n;
        if (n > 0) {
            ReceivePosition = 0;
            ReceiveBuffer[n] = 0;
            Interpret(ReceiveBuffer, ReceivePosition, ReceiveLength, true);
        }
        ReceiveBusy = 0;
    } while (readPending_ && doc_.m_bConnected);
}

void ReceiveInterpreter::InterpretBytes(const uint8_t* bytes, int& position, int length) {
    Interpret(bytes, position, length, false);
}

void ReceiveInterpreter::Interpret(const uint8_t* bytes, int& position, int length, bool sharedBuffer) {
    writer_.BeginPass();
    if (sharedBuffer && transfer_.ReaderState() != 0 && position < length) {
        // A packet cut by the end of the last burst: the reader continues it
        // from the first byte. Only the end of a burst leaves a packet cut, so
        // this happens here and nowhere later in the pass.
        --position;
        TelnetState = 0;
        ServePacket(bytes, position, length);
        ++position;
    }
    for (; position < length; ++position) {
        const uint8_t b = bytes[position];
        if (TelnetState == 0 && !EscapeMode && b >= 0x20 && b != IAC) {
            // The common case: outside any command, a byte that nothing acts on.
            if (writer_.PutByte(b, HeldLeadByte)) Wrap();
            continue;
        }
        if (TelnetState == 4) {  // inside SB TERMINAL-TYPE ... IAC SE
            if (b == SE) {
                TelnetState = 0;
                AnswerTerminalType();
            }
            continue;
        }
        if (TelnetState == 2) {  // the option of IAC DO: skipped, not answered
            TelnetState = 0;
            continue;
        }
        switch (b) {
            case ENQ:
                TelnetState = 0;
                ServePacket(bytes, position, length);
                continue;
            case BEL:
                TelnetState = 0;
                writer_.MessageBeep();
                continue;
            case BS:
                TelnetState = 0;
                writer_.Backspace(HeldLeadByte);
                continue;
            case LF:
                TelnetState = 0;
                writer_.LineFeed(HeldLeadByte);
                continue;
            case CR:
                TelnetState = 0;
                writer_.CarriageReturn(HeldLeadByte);
                continue;
            case ESC:
                TelnetState = 0;
                EscapeMode = 1;
                continue;
            case TERMINAL_TYPE:
                if (TelnetState == 3) { TelnetState = 4; continue; }
                break;
            case SB:
                if (TelnetState == 1) { TelnetState = 3; continue; }
                break;
            case DO:
                if (TelnetState == 1) { TelnetState = 2; continue; }
                break;
            case IAC:
                TelnetState = 1;  // states 0, 1 and 3; 2 and 4 are handled above
                continue;
            default:
                break;
        }
        TelnetState = 0;
        DataByte(b);
    }
    writer_.RequestRepaint();
}

void ReceiveInterpreter::Wrap() {
    int position = 0;
    Interpret(kCrLf, position, 2, false);  // the wrap after column 79
}

void ReceiveInterpreter::DataByte(uint8_t b) {
    if (EscapeMode) {
        if (escape_.CollectEscapeByte(doc_, b) == 0) {
            EscapeMode = 0;
            HeldLeadByte.ForgetPair();  // the sequence may have moved the cursor
        }
        return;
    }
    if (writer_.PutByte(b, HeldLeadByte)) Wrap();
}

void ReceiveInterpreter::ServePacket(const uint8_t* bytes, int& position, int length) {
    const int result = transfer_.ServeTransferPacket(bytes, position, length, transferDirectory_);
    if (result >= 0) return;
    if (IsProtocolFault(result)) {
        messages_.ShowProtocolFault(result);
        return;
    }
    const char* text = messages_.GetMessageText(result);
    int textPosition = 0;
    Interpret(reinterpret_cast<const uint8_t*>(text), textPosition, static_cast<int>(std::strlen(text)), false);
}

void ReceiveInterpreter::AnswerTerminalType() {
    const int sent = connection_.SendRaw(kTerminalTypeAnswer, sizeof kTerminalTypeAnswer);
    if (sent != static_cast<int>(sizeof kTerminalTypeAnswer)) {
        messages_.ShowMessage(kTerminalTypeNotSent, BoxStyle::Ok);
    }
}

}  // namespace vosta
