#pragma once
// The terminal's texts of transfer result codes (TransferCodeText, in
// TerminalExchange.h) and the code at the end of a controller's refusal.

#include <optional>
#include <string>

namespace vosta::backup {

// The transfer code a controller's refusal of the save ends in ("Save
// failed: -1072"), when the terminal's messages know it; nothing otherwise.
std::optional<int> RefusalCode(const std::string& line);

}  // namespace vosta::backup
