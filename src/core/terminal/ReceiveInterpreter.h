#pragma once
// Interprets what the controller sends: one burst at a time from the shared
// receive buffer, in place. Telnet commands (the terminal-type request
// answered, option requests consumed and answered), control bytes, escape
// sequences, transfer packets at ENQ, and data bytes stored in the grid:
// plain data a run at a time, everything else byte by byte.

#include <cstdint>

#include "messages/MessageTable.h"
#include "terminal/EscapeSequenceInterpreter.h"
#include "terminal/GridWriter.h"
#include "terminal/TerminalDocument.h"
#include "terminal/TerminalLinks.h"
#include "text/ControlBytes.h"

namespace vosta {

inline constexpr int kReceiveBufferSize = 4096;

// IAC SB TERMINAL-TYPE IS "VT100" IAC SE
inline constexpr uint8_t kTerminalTypeAnswer[11] = {
    kTelnetIac, kTelnetSb, kTelnetOptionTerminalType, kTelnetTerminalTypeIs, 'V', 'T', '1', '0', '0',
    kTelnetIac, kTelnetSe};

// Where the receive side stands in a Telnet command. The four states that
// wait for an option byte lie together, DoOption to WontOption.
enum class TelnetCommandState : int {
    Ground,                      // no command begun
    AfterIac,                    // IAC: a command byte follows
    DoOption,                    // IAC DO: the option byte follows
    DontOption,                  // IAC DONT: the option byte follows
    WillOption,                  // IAC WILL: the option byte follows
    WontOption,                  // IAC WONT: the option byte follows
    AfterSb,                     // IAC SB: TERMINAL-TYPE begins the request the terminal answers
    TerminalTypeSubnegotiation,  // IAC SB TERMINAL-TYPE: skipped up to its SE
};

class ReceiveInterpreter {
public:
    ReceiveInterpreter(TerminalDocument& doc, GridWriter& writer, EscapeSequenceInterpreter& escape,
                       MessageCatalog& messages, ConnectionLink& connection, TransferLink& transfer)
        : doc_(doc),
          writer_(writer),
          escape_(escape),
          messages_(messages),
          connection_(connection),
          transfer_(transfer) {}

    // One read notification: reads one burst and interprets it. A notification
    // that arrives while a pass runs (inside a message box of that pass) is
    // remembered and served right after the running pass ends. In one burst's
    // pass a box of the same message shows once; the answers all go out.
    void ProcessReceive();

    // Interprets bytes[position..length) as received bytes; position moves on.
    void InterpretBytes(const uint8_t* bytes, int& position, int length);

    // Forgets the burst state before a connection.
    void ResetBurstState();
    // Forgets the option answers given, before a connection: a new
    // connection starts a new negotiation.
    void ForgetOptionAnswers();

    // On (the default), plain data bytes are stored a run at a time; off,
    // every byte takes the byte path. Only tests and benchmarks turn it off,
    // to hold the runs against the byte path.
    void StoreRuns(bool on) { storeRuns_ = on; }

    uint8_t receiveBuffer[kReceiveBufferSize + 1] = {};
    int receiveLength = 0;
    int receivePosition = 0;
    bool receiveBusy = false;
    TelnetCommandState telnetState = TelnetCommandState::Ground;
    bool escapeMode = false;
    OutputPairState heldLeadByte;  // the held lead byte and the pair in progress

private:
    void Interpret(const uint8_t* bytes, int& position, int length, bool sharedBuffer);
    // A byte inside a Telnet command, by the state the command is in: true
    // when the command took it, false when it ended the command (the state is
    // then Ground) and is to be taken as a control or data byte.
    bool TelnetCommandByte(uint8_t b);
    // b = bytes[position] in the ground state, when not plain: a control
    // byte acts, IAC begins a command, anything else is a data byte.
    void ControlByte(uint8_t b, const uint8_t* bytes, int& position, int length);
    void ServePacket(const uint8_t* bytes, int& position, int length);
    void AnswerTerminalType();
    // The option byte after IAC DO, DONT, WILL or WONT (the state tells which).
    void TakeOption(uint8_t option);
    void SendTelnet(const uint8_t* bytes, int count);
    // How many of bytes[0..count), a plain byte first, can be stored as one
    // run: at least that one while the cursor is before column 79.
    int PlainRunLength(const uint8_t* bytes, int count) const;
    // A data byte: collected into the escape sequence, or stored.
    void DataByte(uint8_t b);
    void Wrap();

    TerminalDocument& doc_;
    GridWriter& writer_;
    EscapeSequenceInterpreter& escape_;
    MessageCatalog& messages_;
    ConnectionLink& connection_;
    TransferLink& transfer_;
    bool readPending_ = false;
    bool storeRuns_ = true;
    // The last answer verb (DO, DONT, WONT) sent for each option in this
    // connection, 0 for none. No answer is sent twice in a row, so no
    // negotiation can loop.
    uint8_t lastAnswer_[256] = {};
};

}  // namespace vosta
