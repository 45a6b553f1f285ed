#pragma once
// Counts every global allocation of the test program that uses it: linking
// this helper replaces the global operator new with a counting one, which
// also keeps the bytes held by operator new now and at most.

namespace vosta::test {

long AllocationCount();
// Bytes allocated by operator new and not yet freed (as the allocator sizes
// its blocks), and the most of them since the last ResetPeakLiveBytes.
long long LiveBytes();
long long PeakLiveBytes();
void ResetPeakLiveBytes();

}  // namespace vosta::test
