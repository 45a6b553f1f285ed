#pragma once
// One accepted TCP connection to a terminal: buffered byte reads with an
// optional deadline, and whole sends. A closed or broken connection (or a
// stop request) throws SessionClosed, which ends the session from wherever
// it is, mid-transfer included.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vosta::sim {

using Clock = std::chrono::steady_clock;

struct SessionClosed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Send(std::string_view bytes);

    // The next received byte, or -1 when none arrived before the deadline
    // (no deadline: wait as long as it takes).
    int ReadByte(std::optional<Clock::time_point> deadline);
    // The next byte if it has already arrived, without consuming it; -1 if not.
    int PeekIfReady();
    void SkipByte() { ++pos_; }

private:
    // Waits up to timeoutMs (-1: forever) for bytes; false on time-out.
    bool Fill(int timeoutMs);

    int fd_;
    std::array<uint8_t, 4096> buffer_{};
    size_t pos_ = 0;
    size_t len_ = 0;
};

}  // namespace vosta::sim
