#pragma once
// What the simulator does, one line at a time on stderr.

#include <string>
#include <string_view>

namespace vosta::sim {

void LogLine(const std::string& text);

// Bytes from the wire made readable for the log: printable ASCII as it is,
// everything else as \xNN.
std::string Printable(std::string_view bytes);

}  // namespace vosta::sim
