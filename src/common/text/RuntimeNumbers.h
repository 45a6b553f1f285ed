#pragma once
// The C runtime's number reading as the controller's parameters and the
// settings file rely on it: atoi, sscanf("%d;%d"), and the %d and %u
// conversions of a longer sscanf format, on a zero-terminated byte text.
// Values too large for their type saturate to its limits, as the Windows
// runtime's conversions do.
//
// Inline, because the escape sequences read their parameters on the receive
// path: a cursor position read through calls costs a quarter of a redraw.

#include <climits>

namespace vosta {
namespace runtime_numbers_detail {

inline bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [space][sign]digits at p, the magnitude saturated at limit + 1 (it stays
// above the limit, never wraps). False (p unchanged) when no digit follows;
// on success p points behind the last digit.
inline bool ReadMagnitude(const char*& p, bool& negative, unsigned long long& magnitude, unsigned long long limit) {
    const char* q = p;
    while (IsCSpace(*q)) ++q;
    negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!IsDigit(*q)) return false;
    magnitude = 0;
    for (; IsDigit(*q); ++q) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*q - '0');
        if (magnitude > limit) magnitude = limit + 1;
    }
    p = q;
    return true;
}

}  // namespace runtime_numbers_detail

// One %d at p: white space, an optional sign, digits. On success p points
// behind the last digit; false, with p and value untouched, when no digit
// follows.
inline bool RuntimeReadInt(const char*& p, int& value) {
    constexpr unsigned long long kMaxMagnitude = static_cast<unsigned long long>(INT_MAX) + 1;  // of INT_MIN
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!runtime_numbers_detail::ReadMagnitude(p, negative, magnitude, kMaxMagnitude)) return false;
    if (negative) {
        value = magnitude >= kMaxMagnitude ? INT_MIN : -static_cast<int>(magnitude);
    } else {
        value = magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
    }
    return true;
}

// One %u at p, read like %d: a sign is taken, and a negative number gives its
// two's complement ("-1" is 4294967295); a magnitude above the largest
// unsigned gives the largest unsigned, with either sign.
inline bool RuntimeReadUnsigned(const char*& p, unsigned& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!runtime_numbers_detail::ReadMagnitude(p, negative, magnitude, UINT_MAX)) return false;
    if (magnitude > UINT_MAX) {
        value = UINT_MAX;
    } else {
        const unsigned u = static_cast<unsigned>(magnitude);
        value = negative ? 0u - u : u;
    }
    return true;
}

// Leading white space, an optional sign, then digits up to the first other
// byte; no digits gives 0.
inline int RuntimeAtoi(const char* text) {
    int value = 0;
    const char* p = text;
    return RuntimeReadInt(p, value) ? value : 0;
}

// sscanf(text, "%d;%d", &first, &second): returns how many numbers converted
// (0, 1 or 2). The ";" must follow the first number directly; white space is
// skipped before each number. Numbers not converted are left untouched.
inline int RuntimeScanTwoInts(const char* text, int& first, int& second) {
    const char* p = text;
    if (!RuntimeReadInt(p, first)) return 0;
    if (*p != ';') return 1;
    ++p;
    return RuntimeReadInt(p, second) ? 2 : 1;
}

}  // namespace vosta
