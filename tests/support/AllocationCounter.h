#pragma once
// Counts every global allocation of the test program that uses it: linking
// this helper replaces the global operator new with a counting one.

namespace vosta::test {

long AllocationCount();

}  // namespace vosta::test
