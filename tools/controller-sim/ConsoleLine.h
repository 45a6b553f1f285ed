#pragma once
// The console's line editor: echoes what is typed, BS erases, CAN discards
// the line collected so far, CR (or CR LF) ends the line. The terminal
// reads the echo of a rewritten file command away up to its LF, so a line
// end is echoed as CR LF before the command runs.

#include <cstdint>
#include <string>

namespace vosta::sim {

class ConsoleLine {
public:
    // Takes one console data byte and appends its echo to `echo`. Returns
    // true when the byte ended a line; the line is then in Line().
    bool Take(uint8_t b, std::string& echo);

    // The completed line; valid after Take returned true, until the next Take.
    const std::string& Line() const { return done_; }

    // The LF (or NUL) after a CR belongs to the CR's line end. When the
    // caller has already consumed it, the next LF is a line end again.
    bool WaitingForLfAfterCr() const { return afterCr_; }
    void TakeLfAfterCr() { afterCr_ = false; }

    static constexpr size_t kMaxLine = 255;

private:
    std::string line_;
    std::string done_;
    bool afterCr_ = false;
};

}  // namespace vosta::sim
