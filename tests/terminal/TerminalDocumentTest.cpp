#include "terminal/TerminalDocument.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vosta {
namespace {

TEST(TerminalDocumentTest, RowsLieOneBehindTheOther) {
    TerminalDocument doc;
    EXPECT_EQ(doc.ScreenRow(1) - doc.ScreenRow(0), 80);
    EXPECT_EQ(doc.ScreenRow(49) + 80 + 131, doc.screen + sizeof doc.screen);
    EXPECT_EQ(doc.HistoryLine(199) + 80 + 281, doc.history + kHistoryStoreBytes);
}

// Dropping lines far past the window's end keeps the store exactly as if
// every line had moved: lines in order, line 199 and the spare bytes blank.
TEST(TerminalDocumentTest, DroppingLinesKeepsTheStoreInOrder) {
    TerminalDocument doc;
    for (int n = 0; n < 1000; ++n) {
        std::memset(doc.HistoryLine(199), 'a' + n % 26, kColumns);
        doc.DropOldestHistoryLine();
        ASSERT_EQ(doc.HistoryLine(198)[0], 'a' + n % 26) << n;
        ASSERT_EQ(doc.HistoryLine(198)[79], 'a' + n % 26) << n;
        if (n >= 198) {
            ASSERT_EQ(doc.HistoryLine(0)[0], 'a' + (n - 198) % 26) << n;
        }
        for (int i = 199 * kColumns; i < kHistoryStoreBytes; ++i) ASSERT_EQ(doc.history[i], ' ') << n;
    }
}

}  // namespace
}  // namespace vosta
