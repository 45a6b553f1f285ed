/*
 * Fills a fixed 24-byte field from left to right, each number written by PutDigits, which returns
 * the place for the separator after it.
 */
#include "files/LogTimestamp.h"

namespace vosta {
namespace {

// The lowest `digits` decimal digits of value, leading zeros included.
uint8_t* PutDigits(uint8_t* out, int value, int digits) {
    // A negative value counts as 0, so the remainder below is always a digit.
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    // Filled from the right: 7 in three digits gives "007", 12345 in four gives "2345".
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>('0' + rest % 10);
        rest /= 10;
    }
    return out + digits;
}

}  // namespace

void FormatLogTimestamp(const LocalTime& time, uint8_t* out) {
    out = PutDigits(out, time.year, 4);
    *out++ = '-';
    out = PutDigits(out, time.month, 2);
    *out++ = '-';
    out = PutDigits(out, time.day, 2);
    *out++ = ' ';
    out = PutDigits(out, time.hour, 2);
    *out++ = ':';
    out = PutDigits(out, time.minute, 2);
    *out++ = ':';
    out = PutDigits(out, time.second, 2);
    *out++ = '.';
    out = PutDigits(out, time.millisecond, 3);
    *out = ' ';
}

}  // namespace vosta
