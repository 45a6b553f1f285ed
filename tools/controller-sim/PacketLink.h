#pragma once
// The controller's side of the in-band transfer packets. The controller
// sends ENQ STX command data ETB; the terminal answers STX command, a
// five-character result code, for "C" the block, and ETB. "D" packets are
// answered only when the write failed.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "Connection.h"

namespace vosta::sim {

struct PacketAnswer {
    char command = 0;
    bool codeValid = false;  // the five code characters held a number
    int code = 0;
    std::string block;  // the data after the code ("C" answers)
};

// Collects one answer from the terminal's bytes. Bytes before STX (a key
// the operator typed meanwhile, a line end) are not part of any answer and
// are skipped.
class AnswerReader {
public:
    std::optional<PacketAnswer> Take(uint8_t b);

private:
    bool inAnswer_ = false;
    std::string bytes_;  // command, code and block collected so far
};

class PacketLink {
public:
    explicit PacketLink(Connection& connection) : connection_(connection) {}

    void SendPacket(char command, std::string_view data = {});

    // The next answer; nothing when none came within the limit.
    std::optional<PacketAnswer> WaitAnswer(std::chrono::milliseconds limit);
    // An answer that has already arrived whole, without waiting.
    std::optional<PacketAnswer> AnswerIfReady();

private:
    Connection& connection_;
    AnswerReader reader_;
};

}  // namespace vosta::sim
