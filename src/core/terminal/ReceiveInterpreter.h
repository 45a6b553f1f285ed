#pragma once
// Interprets what the controller sends: one burst at a time from the shared
// receive buffer, byte by byte, in place. Telnet terminal-type negotiation,
// control bytes, escape sequences, transfer packets at ENQ, and data bytes
// stored in the grid.

#include <cstdint>

#include "messages/MessageTable.h"
#include "terminal/EscapeSequenceInterpreter.h"
#include "terminal/GridWriter.h"
#include "terminal/TerminalLinks.h"
#include "terminal/VostaDoc.h"

namespace vosta {

inline constexpr int kReceiveBufferSize = 4096;

// IAC SB TERMINAL-TYPE IS "VT100" IAC SE
inline constexpr uint8_t kTerminalTypeAnswer[11] = {0xFF, 0xFA, 0x18, 0x00, 'V', 'T',
                                                    '1',  '0',  '0',  0xFF, 0xF0};

class ReceiveInterpreter {
public:
    // transferDirectory: the view's TransferDirectory, read at every packet.
    ReceiveInterpreter(CVostaDoc& doc, GridWriter& writer, EscapeSequenceInterpreter& escape,
                       MessageCatalog& messages, ConnectionLink& connection, TransferLink& transfer,
                       const char* transferDirectory)
        : doc_(doc),
          writer_(writer),
          escape_(escape),
          messages_(messages),
          connection_(connection),
          transfer_(transfer),
          transferDirectory_(transferDirectory) {}

    // One read notification: reads one burst and interprets it. A notification
    // that arrives while a pass runs (inside a message box of that pass) is
    // remembered and served right after the running pass ends.
    void ProcessReceive();

    // Interprets bytes[position..length) as received bytes; position moves on.
    void InterpretBytes(const uint8_t* bytes, int& position, int length);

    // Forgets the burst state before a connection.
    void ResetBurstState();

    uint8_t ReceiveBuffer[kReceiveBufferSize + 1] = {};
    int ReceiveLength = 0;
    int ReceivePosition = 0;
    int ReceiveBusy = 0;
    int TelnetState = 0;  // 0 ground, 1 after IAC, 2 after IAC DO, 3 after IAC SB, 4 in SB TERMINAL-TYPE
    int EscapeMode = 0;
    OutputPairState HeldLeadByte;  // the held lead byte and the pair in progress

private:
    void Interpret(const uint8_t* bytes, int& position, int length, bool sharedBuffer);
    void ServePacket(const uint8_t* bytes, int& position, int length);
    void AnswerTerminalType();
    void DataByte(uint8_t b);
    void Wrap();

    CVostaDoc& doc_;
    GridWriter& writer_;
    EscapeSequenceInterpreter& escape_;
    MessageCatalog& messages_;
    ConnectionLink& connection_;
    TransferLink& transfer_;
    const char* transferDirectory_;
    bool readPending_ = false;
};

}  // namespace vosta
