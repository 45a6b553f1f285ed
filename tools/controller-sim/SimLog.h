#pragma once
// What the simulator does, one line at a time on stderr.

#include <string>
#include <string_view>

namespace vosta::sim {

void LogLine(const std::string& text);

// A label that the calling thread's log lines carry after "controller-sim"
// (the port of one of several controllers); empty for none.
void SetLogLabel(const std::string& label);

// Bytes from the wire made readable for the log: printable ASCII as it is,
// everything else as \xNN.
std::string Printable(std::string_view bytes);

}  // namespace vosta::sim
