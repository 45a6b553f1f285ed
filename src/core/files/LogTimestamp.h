#pragma once
// The time before a logged line when File > Log Timestamps is on:
// "YYYY-MM-DD HH:MM:SS.mmm" and a space, in local time.

#include <cstdint>

#include "os/WallClock.h"

namespace vosta {

inline constexpr int kLogTimestampLength = 24;  // the space included

// Writes the 24 bytes at out, every field with its leading zeros. A field
// beyond its digits keeps its lowest ones (a year after 9999, say), so the
// line's 80 bytes always begin at the same column.
void FormatLogTimestamp(const LocalTime& time, uint8_t* out);

}  // namespace vosta
