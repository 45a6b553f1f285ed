/*
 * Reads decimal numbers from null-terminated text, clamping values that do not fit. ReadMagnitude
 * parses the sign and digits for both typed readers, which apply the sign and range; the two int
 * helpers build on RuntimeReadInt.
 */
#include "text/RuntimeNumbers.h"

#include <climits>

namespace vosta {
namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [space][sign]digits at p, the magnitude saturated at limit + 1 (it stays
// above the limit, never wraps). False (p unchanged) when no digit follows;
// on success p points behind the last digit.
bool ReadMagnitude(const char*& p, bool& negative, unsigned long long& magnitude, unsigned long long limit) {
    const char* q = p;
    while (IsCSpace(*q)) ++q;
    negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!IsDigit(*q)) return false;
    magnitude = 0;
    for (; IsDigit(*q); ++q) {
        magnitude = magnitude * 10 + static_cast<unsigned>(*q - '0');
        // Clamping at each digit keeps the next multiplication by ten far below the 64-bit limit,
        // however many digits follow.
        if (magnitude > limit) magnitude = limit + 1;
    }
    p = q;
    return true;
}

}  // namespace

bool RuntimeReadInt(const char*& p, int& value) {
    constexpr unsigned long long kMaxMagnitude = static_cast<unsigned long long>(INT_MAX) + 1;  // of INT_MIN
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(p, negative, magnitude, kMaxMagnitude)) return false;
    if (negative) {
        // 2147483648 has no positive int, so INT_MIN is chosen directly instead of by negation.
        value = magnitude >= kMaxMagnitude ? INT_MIN : -static_cast<int>(magnitude);
    } else {
        value = magnitude > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(magnitude);
    }
    return true;
}

bool RuntimeReadUnsigned(const char*& p, unsigned& value) {
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ReadMagnitude(p, negative, magnitude, UINT_MAX)) return false;
    if (magnitude > UINT_MAX) {
        value = UINT_MAX;
    } else {
        const unsigned u = static_cast<unsigned>(magnitude);
        // A minus sign wraps modulo 2^32: "-1" gives 4294967295. Magnitudes above UINT_MAX ignore
        // the sign.
        value = negative ? 0u - u : u;
    }
    return true;
}

int RuntimeAtoi(const char* text) {
    int value = 0;
    const char* p = text;
    // "12abc" gives 12; text without a leading number gives 0, just like "0".
    return RuntimeReadInt(p, value) ? value : 0;
}

int RuntimeScanTwoInts(const char* text, int& first, int& second) {
    const char* p = text;
    if (!RuntimeReadInt(p, first)) return 0;
    // The semicolon must directly follow the first number: "10; 20" gives 2, "10 ;20" gives 1 and
    // leaves second untouched.
    if (*p != ';') return 1;
    ++p;
    return RuntimeReadInt(p, second) ? 2 : 1;
}

}  // namespace vosta
