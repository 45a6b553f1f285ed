/*
 * Pins the start values, the memory layout and the line dropping of a document whose screen and
 * history are flat byte arrays. Row pointers are checked against the raw arrays, so a shifted row
 * or a changed size fails here too. Each test builds its own document.
 */
#include "terminal/VostaDoc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vosta {
namespace {

TEST(VostaDocTest, NewDocumentIsBlankAndAtItsInitialValues) {
    CVostaDoc doc;
    for (uint8_t b : doc.m_Screen) ASSERT_EQ(b, ' ');
    for (int i = 0; i < kHistoryStoreBytes; ++i) ASSERT_EQ(doc.m_History[i], ' ');
    EXPECT_STREQ(doc.m_szPort, "COM1");
    EXPECT_EQ(doc.m_bConnected, 0);
    EXPECT_EQ(doc.m_nCellWidth, 8);
    EXPECT_EQ(doc.m_nCellHeight, 20);
    EXPECT_EQ(doc.m_nCursorRow, 0);
    EXPECT_EQ(doc.m_nCursorCol, 0);
    EXPECT_EQ(doc.m_nRows, 25);
    EXPECT_EQ(doc.m_nScrollCol, 0);
    EXPECT_EQ(doc.m_nHistoryLine, 0);
    EXPECT_EQ(doc.m_bShowHistory, 0);
}

TEST(VostaDocTest, RowsLieOneBehindTheOther) {
    CVostaDoc doc;
    EXPECT_EQ(doc.ScreenRow(1) - doc.ScreenRow(0), 80);
    // Row 49 is the last of 50, so the array spans 50 * 80 + 131 = 4131 bytes; the history below
    // spans 200 * 80 + 281 = 16281.
    EXPECT_EQ(doc.ScreenRow(49) + 80 + 131, doc.m_Screen + sizeof doc.m_Screen);
    EXPECT_EQ(doc.HistoryLine(199) + 80 + 281, doc.m_History + kHistoryStoreBytes);
}

// Dropping lines far past the window's end keeps the store exactly as if
// every line had moved: lines in order, line 199 and the spare bytes blank.
TEST(VostaDocTest, DroppingLinesKeepsTheStoreInOrder) {
    CVostaDoc doc;
    for (int n = 0; n < 1000; ++n) {
        std::memset(doc.HistoryLine(199), 'a' + n % 26, kColumns);
        doc.DropOldestHistoryLine();
        ASSERT_EQ(doc.HistoryLine(198)[0], 'a' + n % 26) << n;
        ASSERT_EQ(doc.HistoryLine(198)[79], 'a' + n % 26) << n;
        if (n >= 198) {
            ASSERT_EQ(doc.HistoryLine(0)[0], 'a' + (n - 198) % 26) << n;
        }
        for (int i = 199 * kColumns; i < kHistoryStoreBytes; ++i) ASSERT_EQ(doc.m_History[i], ' ') << n;
    }
}

}  // namespace
}  // namespace vosta
