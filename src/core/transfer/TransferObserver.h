#pragma once
// Told when a transfer's file has been opened ("A" for a load, "B" for a
// save), once per transfer: the status bar then follows its progress in the
// session's plain fields until the file is closed. Told too when a save has
// failed (the session's progress says so until the next transfer opens), and
// after each answer that carries a result (STX, command, code, ETB) has been
// handed to the connection, sent or not: a failed send shows up as the
// connection's end.

namespace vosta {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void OnTransferStarted() = 0;
    virtual void OnSaveFailed() {}
    // The packet's command ('A' to 'F') and the result code it was answered with.
    virtual void OnAnswered(char /*command*/, int /*code*/) {}
};

}  // namespace vosta
