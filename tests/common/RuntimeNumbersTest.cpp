/*
 * Tests three ways of reading decimal numbers, which differ mainly in how they report a missing
 * number. RuntimeAtoi returns 0, RuntimeScanTwoInts returns how many numbers it read, and the
 * cursor readers return false and leave the cursor in place. Leading whitespace and one sign are
 * accepted by all of them, and reading stops at the first character that is no digit.
 */
#include "text/RuntimeNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/CaseNames.h"

namespace vosta {
namespace {

struct AtoiCase {
    std::string text;
    int value;
};

class RuntimeAtoiTest : public ::testing::TestWithParam<AtoiCase> {};

TEST_P(RuntimeAtoiTest, ReadsTheLeadingNumber) { EXPECT_EQ(RuntimeAtoi(GetParam().text.c_str()), GetParam().value); }

// Values beyond int are clamped: 2147483648 gives INT_MAX. A sign counts only directly before a
// digit, so "- 8" gives 0, the same result as for an empty text.
INSTANTIATE_TEST_SUITE_P(Texts, RuntimeAtoiTest,
                         ::testing::Values(AtoiCase{"", 0}, AtoiCase{"12;5", 12}, AtoiCase{"?1", 0},
                                           AtoiCase{" \t\n\v\f\r7", 7}, AtoiCase{"-42x", -42}, AtoiCase{"+8", 8},
                                           AtoiCase{"- 8", 0}, AtoiCase{"2147483647", INT_MAX},
                                           AtoiCase{"2147483648", INT_MAX}, AtoiCase{"99999999999999999999", INT_MAX},
                                           AtoiCase{"-2147483648", INT_MIN}, AtoiCase{"-99999999999999", INT_MIN},
                                           AtoiCase{"007", 7}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.text); });

struct PairCase {
    std::string text;
    int converted, first, second;
};

class RuntimeScanTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(RuntimeScanTest, ScansLikePercentDSemicolonPercentD) {
    // A start value that occurs in no case, so an output that should stay untouched is told apart
    // from one set to 0.
    int first = -777, second = -777;
    EXPECT_EQ(RuntimeScanTwoInts(GetParam().text.c_str(), first, second), GetParam().converted);
    EXPECT_EQ(first, GetParam().first);
    EXPECT_EQ(second, GetParam().second);
}

// Blanks are skipped before a number but not before the semicolon: "5; 3" gives both numbers, "5
// ;3" only the first.
INSTANTIATE_TEST_SUITE_P(Texts, RuntimeScanTest,
                         ::testing::Values(PairCase{"10;20", 2, 10, 20}, PairCase{"5; 3", 2, 5, 3},
                                           PairCase{"5 ;3", 1, 5, -777}, PairCase{"3;4;5", 2, 3, 4},
                                           PairCase{";5", 0, -777, -777}, PairCase{"", 0, -777, -777},
                                           PairCase{" -1;+2", 2, -1, 2}, PairCase{"7;", 1, 7, -777},
                                           PairCase{"7;x", 1, 7, -777}, PairCase{"?25h", 0, -777, -777}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.text); });

// One %u and one %d at a cursor, as a longer format reads its numbers.
struct CursorCase {
    std::string text;
    bool converted;
    // Wider than int, so that 4294967295 can be written as it is; the test casts it to unsigned.
    long long asUnsigned;  // the %u result
    int asInt;             // the %d result
    // On failure this is 0 even after leading blanks, as for " ,1": the skipped characters are
    // given back.
    size_t stop;           // where the cursor stands afterwards
};

class RuntimeCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(RuntimeCursorTest, ReadsOneNumberAndStopsBehindIt) {
    const CursorCase& c = GetParam();
    const char* p = c.text.c_str();
    unsigned u = 777;
    EXPECT_EQ(RuntimeReadUnsigned(p, u), c.converted);
    EXPECT_EQ(u, c.converted ? static_cast<unsigned>(c.asUnsigned) : 777u);
    EXPECT_EQ(static_cast<size_t>(p - c.text.c_str()), c.stop);
    // The first read moved the cursor, so the second starts again from the beginning of the same
    // text.
    p = c.text.c_str();
    int i = 777;
    EXPECT_EQ(RuntimeReadInt(p, i), c.converted);
    EXPECT_EQ(i, c.converted ? c.asInt : 777);
    EXPECT_EQ(static_cast<size_t>(p - c.text.c_str()), c.stop);
}

// For "-4294967295" the digits fit in 32 bits and are negated modulo 4294967296, which gives 1
// unsigned, while the signed read clamps to INT_MIN. Digits too large for 32 bits give 4294967295
// whatever the sign. The cursor passes all digits even when the value is clamped: 21 for a minus
// and twenty nines.
INSTANTIATE_TEST_SUITE_P(
    Texts, RuntimeCursorTest,
    ::testing::Values(CursorCase{"12,5", true, 12, 12, 2}, CursorCase{" \t-1,", true, 4294967295LL, -1, 4},
                      CursorCase{"+0x", true, 0, 0, 2}, CursorCase{"4294967295", true, 4294967295LL, INT_MAX, 10},
                      CursorCase{"4294967296", true, 4294967295LL, INT_MAX, 10},
                      CursorCase{"-4294967295", true, 1, INT_MIN, 11},
                      CursorCase{"-99999999999999999999", true, 4294967295LL, INT_MIN, 21},
                      CursorCase{"-2147483648", true, 2147483648LL, INT_MIN, 11}, CursorCase{" ,1", false, 0, 0, 0},
                      CursorCase{"-", false, 0, 0, 0}, CursorCase{"", false, 0, 0, 0}),
    [](const auto& info) { return test::CaseName(info.index, info.param.text); });

}  // namespace
}  // namespace vosta
