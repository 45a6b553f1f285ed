#pragma once
// The small hand-offs of the receive interpreter to the rest of the terminal:
// the connection's socket, the transfer protocol and the log file.

#include <cstdint>

namespace vosta {

// The socket of the connection as the interpreter uses it.
class ConnectionLink {
public:
    virtual ~ConnectionLink() = default;
    // Reads what is waiting, at most count bytes, without waiting for more:
    // the number read, 0 at the end of the stream, -1 on failure or with no socket.
    virtual int ReceiveAvailable(uint8_t* buffer, int count) = 0;
    // Blocks until every byte is handed on; the count sent, or -1.
    virtual int SendRaw(const uint8_t* data, int count) = 0;
};

// The transfer protocol, served at an ENQ in the received bytes.
class TransferLink {
public:
    virtual ~TransferLink() = default;
    // Reads one packet from bytes at position (the ENQ, or one before the first
    // byte of a burst when a cut packet resumes), runs it and answers it. Leaves
    // position on the last byte consumed. Returns 0 or a negative message code.
    virtual int ServeTransferPacket(const uint8_t* bytes, int& position, int length) = 0;
    // Nonzero while a packet cut by the end of a burst waits for the next burst.
    virtual int ReaderState() const = 0;
    // Before each connection: reader state, end-of-file flag, first error and
    // direction (back to reading) reset.
    virtual void ResetForConnection() = 0;
    // At disconnect: ends the transfer whose file is open, writing nothing
    // more; a save that had not ended fails (the file and its backup as they
    // were, its bytes kept beside them, the operator told).
    virtual void CloseTransferFileIfOpen() = 0;
};

// The log file's line writer.
class LineLog {
public:
    virtual ~LineLog() = default;
    virtual bool IsOpen() const = 0;
    // Writes the 80 bytes of a completed row and CR LF. A failed write closes
    // the log file without a message.
    virtual void WriteCompletedLine(const uint8_t* row) = 0;
};

// Every link of the terminal emulation, handed over at its construction.
struct TerminalLinks {
    ConnectionLink& connection;
    TransferLink& transfer;
    LineLog& log;
};

}  // namespace vosta
