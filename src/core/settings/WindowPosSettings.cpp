/*
 * Converts the window placement between its stored text and its fields. Parser and formatter share
 * one field order, and text that fails to parse reaches the caller as nullopt, never as a
 * half-filled placement.
 */
#include "settings/WindowPosSettings.h"

#include <cstdio>

#include "ini/SettingsKeys.h"
#include "text/RuntimeNumbers.h"

namespace vosta {
namespace {

bool ReadComma(const char*& p) {
    if (*p != ',') return false;
    ++p;
    return true;
}

}  // namespace

bool ParseWindowPos(const char* text, WindowPlacementFields& fields) {
    if (!text) return false;
    // A local collects the numbers, because "0,1,5" has already filled three fields when the next
    // comma is found missing.
    WindowPlacementFields f;
    // This order must match the arguments in FormatWindowPos, or coordinates change places when
    // read back.
    int* const signedFields[] = {&f.minimizedX, &f.minimizedY, &f.maximizedX, &f.maximizedY,
                                 &f.left,       &f.top,        &f.right,      &f.bottom};
    const char* p = text;
    if (!RuntimeReadUnsigned(p, f.flags) || !ReadComma(p) || !RuntimeReadUnsigned(p, f.showCommand)) {
        return false;
    }
    for (int* field : signedFields) {
        if (!ReadComma(p) || !RuntimeReadInt(p, *field)) return false;
    }
    fields = f;
    return true;
}

std::string FormatWindowPos(const WindowPlacementFields& f) {
    char text[128];
    // With 32-bit ints the longest text is 20 digits, 8 * 11 characters and 9 commas: 117, plus
    // the zero byte.
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", f.flags, f.showCommand, f.minimizedX,
                  f.minimizedY, f.maximizedX, f.maximizedY, f.left, f.top, f.right, f.bottom);
    return text;
}

std::optional<WindowPlacementFields> ReadWindowPos(const SettingsFile& settings) {
    std::string text = settings.ReadString(kSectionSettings, kWindowPosKey, kWindowPosDefault, kWindowPosReadSize);
    WindowPlacementFields fields;
    if (!ParseWindowPos(text.c_str(), fields)) return std::nullopt;
    return fields;
}

void WriteWindowPos(const SettingsFile& settings, WindowPlacementFields placement, bool maximized) {
    placement.flags = maximized ? kPlacementRestoreToMaximized : 0;
    settings.WriteString(kSectionSettings, kWindowPosKey, FormatWindowPos(placement));
}

}  // namespace vosta
