#include "terminal/VostaDoc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vosta {
namespace {

TEST(VostaDocTest, NewDocumentIsBlankAndAtItsInitialValues) {
    CVostaDoc doc;
    for (uint8_t b : doc.m_Screen) ASSERT_EQ(b, ' ');
    for (uint8_t b : doc.m_History) ASSERT_EQ(b, ' ');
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
    EXPECT_EQ(doc.ScreenRow(49) + 80 + 131, doc.m_Screen + sizeof doc.m_Screen);
    EXPECT_EQ(doc.HistoryLine(199) + 80 + 281, doc.m_History + sizeof doc.m_History);
}

}  // namespace
}  // namespace vosta
