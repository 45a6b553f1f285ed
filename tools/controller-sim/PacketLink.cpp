/*
 * Frames commands to the terminal and rebuilds its answers from single bytes. WaitAnswer and
 * AnswerIfReady feed the same AnswerReader, so an answer that one of them leaves half read is
 * finished by the next call of either.
 */
#include "PacketLink.h"

#include <cstdlib>

namespace vosta::sim {
namespace {

constexpr char kEnq = 0x05;
constexpr char kStx = 0x02;
constexpr char kEtb = 0x17;

// The terminal's blocks are at most 512 bytes; a longer answer is not one.
constexpr size_t kMaxAnswer = 1 + 5 + 4096;

// Reads a number padded with blanks on the left, such as "   12". A field of blanks alone is
// refused; the caller passes five characters, so the value fits an int.
bool ParseCode(std::string_view text, int& code) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string digits(text.substr(i));
    if (digits.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (*end != '\0') return false;
    code = static_cast<int>(value);
    return true;
}

}  // namespace

std::optional<PacketAnswer> AnswerReader::Take(uint8_t b) {
    const char c = static_cast<char>(b);
    if (!inAnswer_) {
        if (c == kStx) {
            inAnswer_ = true;
            bytes_.clear();
        }
        return std::nullopt;
    }
    if (c != kEtb) {
        // Bytes past the limit are dropped, but the reader stays in the answer until ETB, so the
        // excess is not mistaken for a new answer.
        if (bytes_.size() < kMaxAnswer) bytes_ += c;
        return std::nullopt;
    }
    inAnswer_ = false;
    PacketAnswer answer;
    if (bytes_.empty()) return answer;  // ETB alone: an unknown command's answer
    answer.command = bytes_[0];
    const std::string_view rest = std::string_view(bytes_).substr(1);
    // For "C    0abc" the code field is "    0", giving 0, and the block is "abc".
    answer.codeValid = rest.size() >= 5 && ParseCode(rest.substr(0, 5), answer.code);
    if (rest.size() > 5) answer.block = std::string(rest.substr(5));
    return answer;
}

// data goes out unescaped, so the caller must keep ETB out of it.
void PacketLink::SendPacket(char command, std::string_view data) {
    std::string packet{kEnq, kStx, command};
    packet.append(data);
    packet += kEtb;
    connection_.Send(packet);
}

std::optional<PacketAnswer> PacketLink::WaitAnswer(std::chrono::milliseconds limit) {
    // The deadline is set once for the whole answer; bytes that trickle in do not extend it.
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const int b = connection_.ReadByte(deadline);
        if (b < 0) return std::nullopt;
        if (auto answer = reader_.Take(static_cast<uint8_t>(b))) return answer;
    }
}

std::optional<PacketAnswer> PacketLink::AnswerIfReady() {
    for (;;) {
        const int b = connection_.PeekIfReady();
        if (b < 0) return std::nullopt;
        connection_.SkipByte();
        if (auto answer = reader_.Take(static_cast<uint8_t>(b))) return answer;
    }
}

}  // namespace vosta::sim
