#pragma once
// The view's byte operations on the connection, as the command interception
// and the exit probe use them.

#include <cstdint>

namespace vosta {

class ControllerIo {
public:
    virtual ~ControllerIo() = default;
    // Sends the low 8 bits of c while connected; otherwise nothing.
    virtual void SendByte(int c) = 0;
    // Sends the bytes; the count sent, or -1 when the send fails or there is no socket.
    virtual int SendBuffer(const uint8_t* data, int length) = 0;
    // Never waits: the next byte as a signed 8-bit value widened to int;
    // -1 when not connected; -2 when nothing is waiting, on failure or at end of stream.
    virtual int ReceiveByte() = 0;
    // A short pause between two reads that found nothing, so that a wait for
    // the controller does not spin the thread.
    virtual void PauseBetweenReads() = 0;
};

}  // namespace vosta
