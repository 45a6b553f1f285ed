#pragma once
// The C runtime's number reading as the controller's parameters rely on it:
// atoi and sscanf("%d;%d") on a zero-terminated byte text. Values too large
// for an int saturate to its limits, as the Windows runtime's atoi does.

namespace vosta {

// Leading white space, an optional sign, then digits up to the first other
// byte; no digits gives 0.
int RuntimeAtoi(const char* text);

// sscanf(text, "%d;%d", &first, &second): returns how many numbers converted
// (0, 1 or 2). The ";" must follow the first number directly; white space is
// skipped before each number. Numbers not converted are left untouched.
int RuntimeScanTwoInts(const char* text, int& first, int& second);

}  // namespace vosta
