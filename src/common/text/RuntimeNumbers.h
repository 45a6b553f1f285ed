#pragma once
// The C runtime's number reading as the controller's parameters and the
// settings file rely on it: atoi, sscanf("%d;%d"), and the %d and %u
// conversions of a longer sscanf format, on a zero-terminated byte text.
// Values too large for their type saturate to its limits, as the Windows
// runtime's conversions do.

namespace vosta {

// Leading white space, an optional sign, then digits up to the first other
// byte; no digits gives 0.
int RuntimeAtoi(const char* text);

// sscanf(text, "%d;%d", &first, &second): returns how many numbers converted
// (0, 1 or 2). The ";" must follow the first number directly; white space is
// skipped before each number. Numbers not converted are left untouched.
int RuntimeScanTwoInts(const char* text, int& first, int& second);

// One %d at p: white space, an optional sign, digits. On success p points
// behind the last digit; false, with p and value untouched, when no digit
// follows.
bool RuntimeReadInt(const char*& p, int& value);

// One %u at p, read like %d: a sign is taken, and a negative number gives its
// two's complement ("-1" is 4294967295); a magnitude above the largest
// unsigned gives the largest unsigned, with either sign.
bool RuntimeReadUnsigned(const char*& p, unsigned& value);

}  // namespace vosta
