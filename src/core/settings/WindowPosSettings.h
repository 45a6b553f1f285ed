#pragma once
// "WindowPos": the main window's placement as ten numbers, read before the
// main frame is created and written when it closes.

#include <optional>
#include <string>

#include "settings/SettingsFile.h"

namespace vosta {

// The fields in their stored order.
struct WindowPlacementFields {
    unsigned flags = 0;  // 2: restore to maximized
    unsigned showCommand = 0;
    int minimizedX = 0, minimizedY = 0;
    int maximizedX = 0, maximizedY = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // the normal rectangle
};

inline constexpr unsigned kPlacementRestoreToMaximized = 2;

// Reads text as "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" would: blanks may precede
// each number, each "," must follow its number directly, a number may carry a
// sign ("-1" as %u is 4294967295), text after the tenth number is ignored.
// A number too large for its field saturates. True only when all ten convert;
// fields is left untouched otherwise.
bool ParseWindowPos(const char* text, WindowPlacementFields& fields);

std::string FormatWindowPos(const WindowPlacementFields& fields);

// The stored placement (default "0,1,-1,-1,-1,-1,165,85,1029,715"), or
// nullopt when it does not parse: the frame then takes the system's default
// position and size. Only the normal rectangle is meant to be used.
std::optional<WindowPlacementFields> ReadWindowPos(const SettingsFile& settings);

// Stores placement with its flags set to 0, or to 2 when the window is
// maximized at this moment.
void WriteWindowPos(const SettingsFile& settings, WindowPlacementFields placement, bool maximized);

}  // namespace vosta
