#pragma once
// The automatic reconnection's texts in both languages, code page 932: what
// the title and the status bar say while it tries (the status bar also
// how long until the next attempt), and the line the grid
// gets when the connection is made again.

#include <string>

#include "messages/MessageTable.h"

namespace vosta {

// "Reconnecting to ADDR (attempt N)…"
std::string ReconnectingText(Language language, const std::string& address, int attempt);

// "Reconnecting to ADDR (attempt N in S s)…": the pause before the attempt
// counted down in whole seconds.
std::string ReconnectCountdownText(Language language, const std::string& address, int attempt, int seconds);

// "VostaTCP)Reconnected to ADDR." and CR LF.
std::string ReconnectedLine(Language language, const std::string& address);

}  // namespace vosta
