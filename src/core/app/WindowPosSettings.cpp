/*
 * Converts the window placement to and from one line of ten comma-separated numbers in the
 * settings file. ReadWindowPos fetches the text and ParseWindowPos takes it apart with small
 * readers that each move a shared pointer past what they accept. WriteWindowPos goes the other way
 * through FormatWindowPos. Parser and formatter must keep the same field order, two unsigned
 * values and then eight signed ones.
 */
#include "app/WindowPosSettings.h"

#include <climits>
#include <cstdio>

#include "settings/SettingsKeys.h"

namespace vosta {
namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [blanks][sign]digits at p, the magnitude saturated at limit. False (p
// unchanged) when no digit follows.
bool ReadNumber(const char*& p, bool& negative, unsigned long long& magnitude, unsigned long long limit) {
    // Works on a copy, so that a failure after blanks or a sign leaves the caller's pointer where
    // it was.
    const char* q = p;
    while (IsCSpace(*q)) ++q;
    negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!IsDigit(*q)) return false;
    magnitude = 0;
    for (; IsDigit(*q); ++q) {
        // Cannot overflow: with limit UINT_MAX the value before this step is at most 4294967296,
        // so the result is at most 42949672969, far inside 64 bits.
        magnitude = magnitude * 10 + static_cast<unsigned>(*q - '0');
        if (magnitude > limit) magnitude = limit + 1;  // stays above the limit, never wraps
    }
    p = q;
    return true;
}

bool ReadUnsigned(const char*& p, unsigned& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadNumber(p, negative, magnitude, UINT_MAX)) return false;
    if (magnitude > UINT_MAX) {
        value = UINT_MAX;
    } else {
        unsigned u = static_cast<unsigned>(magnitude);
        value = negative ? 0u - u : u;  // %u takes "-1" as its two's complement
    }
    return true;
}

bool ReadSigned(const char*& p, int& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    // The limit is one above INT_MAX because INT_MIN has that magnitude.
    if (!ReadNumber(p, negative, magnitude, static_cast<unsigned long long>(INT_MAX) + 1)) return false;
    if (negative) {
        // "-2147483648" takes the INT_MIN branch, as its magnitude does not fit an int and could
        // not be negated after the cast.
        value = magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MIN : -static_cast<int>(magnitude);
    } else {
        value = magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
    }
    return true;
}

// Accepts no blanks before the comma, so "1 ,2" fails, while "1, 2" passes because the number
// readers skip leading blanks.
bool ReadComma(const char*& p) {
    if (*p != ',') return false;
    ++p;
    return true;
}

}  // namespace

bool ParseWindowPos(const char* text, WindowPlacementFields& fields) {
    if (!text) return false;
    // Filled in place of the caller's fields, which change only when all ten numbers were read.
    // Text behind the tenth number is ignored.
    WindowPlacementFields f;
    int* const signedFields[] = {&f.minimizedX, &f.minimizedY, &f.maximizedX, &f.maximizedY,
                                 &f.left,       &f.top,        &f.right,      &f.bottom};
    const char* p = text;
    if (!ReadUnsigned(p, f.flags) || !ReadComma(p) || !ReadUnsigned(p, f.showCommand)) return false;
    for (int* field : signedFields) {
        if (!ReadComma(p) || !ReadSigned(p, *field)) return false;
    }
    fields = f;
    return true;
}

std::string FormatWindowPos(const WindowPlacementFields& f) {
    // Large enough for 32-bit values: two of up to 10 characters, eight of up to 11 with sign,
    // nine commas and the terminator make 118 bytes.
    char text[128];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", f.flags, f.showCommand, f.minimizedX,
                  f.minimizedY, f.maximizedX, f.maximizedY, f.left, f.top, f.right, f.bottom);
    return text;
}

std::optional<WindowPlacementFields> ReadWindowPos(const SettingsFile& settings) {
    std::string text = settings.ReadString(kSectionSettings, kWindowPosKey, kWindowPosDefault, kWindowPosReadSize);
    WindowPlacementFields fields;
    // Missing or malformed text gives no placement at all, never a partly filled one.
    if (!ParseWindowPos(text.c_str(), fields)) return std::nullopt;
    return fields;
}

void WriteWindowPos(const SettingsFile& settings, WindowPlacementFields placement, bool maximized) {
    // The placement is a copy, so the caller's flags stay as they are; whatever they held, only
    // the maximized state is stored.
    placement.flags = maximized ? kPlacementRestoreToMaximized : 0;
    settings.WriteString(kSectionSettings, kWindowPosKey, FormatWindowPos(placement));
}

}  // namespace vosta
