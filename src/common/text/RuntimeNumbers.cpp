#include "text/RuntimeNumbers.h"

#include <climits>

namespace vosta {
namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [space][sign]digits from p. Returns false (p unchanged) when no digit
// follows; on success p points behind the last digit.
bool ReadDecimal(const char*& p, int& value) {
    const char* q = p;
    while (IsCSpace(*q)) ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (!IsDigit(*q)) return false;
    // Accumulate as a negative number so that INT_MIN is reachable, and stop
    // growing at the limit: further digits only saturate.
    long long acc = 0;
    for (; IsDigit(*q); ++q) {
        if (acc > -static_cast<long long>(INT_MAX) - 1) acc = acc * 10 - (*q - '0');
    }
    if (negative) {
        value = acc < INT_MIN ? INT_MIN : static_cast<int>(acc);
    } else {
        value = -acc > INT_MAX ? INT_MAX : static_cast<int>(-acc);
    }
    p = q;
    return true;
}

}  // namespace

int RuntimeAtoi(const char* text) {
    int value = 0;
    const char* p = text;
    return ReadDecimal(p, value) ? value : 0;
}

int RuntimeScanTwoInts(const char* text, int& first, int& second) {
    const char* p = text;
    if (!ReadDecimal(p, first)) return 0;
    if (*p != ';') return 1;
    ++p;
    return ReadDecimal(p, second) ? 2 : 1;
}

}  // namespace vosta
