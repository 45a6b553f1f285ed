#pragma once
// The automatic reconnection's texts in both languages, code page 932: what
// the title and the status bar say while it tries, and the line the grid
// gets when the connection is made again.

#include <string>

#include "messages/MessageTable.h"

namespace vosta {

// "Reconnecting to ADDR (attempt N)…"
std::string ReconnectingText(Language language, const std::string& address, int attempt);

// "VostaTCP)Reconnected to ADDR." and CR LF.
std::string ReconnectedLine(Language language, const std::string& address);

}  // namespace vosta
