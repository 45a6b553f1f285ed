#include "messages/MessageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "headless/HeadlessWindow.h"

namespace vosta {
namespace {

class MessageTableTest : public ::testing::Test {
protected:
    std::string Text(MessageCode code, int language) {
        messages.CurrentLanguage = language;
        const char* text = messages.GetMessageText(code);
        // A std::string must not be made from a null pointer, so a missing text becomes a visible
        // marker that fails the comparison.
        return text ? text : "<none>";
    }
    // Declared before messages, which is initialised with it.
    HeadlessMessageBoxes boxes;
    MessageCatalog messages{boxes};
};

TEST_F(MessageTableTest, HoldsTwentyNineUniqueRowsAndTheEndRow) {
    std::set<MessageCode> codes;
    int rows = 0;
    // The row with code 0 ends the table and is not counted.
    for (const MessageEntry* row = MessageTable; row->code != 0; ++row, ++rows) {
        codes.insert(row->code);
        EXPECT_NE(row->japanese, nullptr);
        EXPECT_NE(row->english, nullptr);
    }
    EXPECT_EQ(rows, 29);
    // A set drops duplicates, so 29 codes from 29 rows means that no code appears twice.
    EXPECT_EQ(codes.size(), 29u);
}

struct TextCase {
    MessageCode code;
    int language;
    std::string text;
};

class MessageTextTest : public MessageTableTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MessageTextTest, ReturnsTheRowOfTheLanguageOrTheFallback) {
    EXPECT_EQ(Text(GetParam().code, GetParam().language), GetParam().text);
    EXPECT_TRUE(boxes.shown.empty());
}

// Codes without a row give the fallback in the language asked for, as -1014 shows in both. The
// codes -499 and -600 lie on either side of those the protocol fault test uses.
INSTANTIATE_TEST_SUITE_P(
    Lookups, MessageTextTest,
    ::testing::Values(
        TextCase{30, 1, "OK to close VostaTCP ?"},
        // "VostaTCPを終了してよろしいですか？"
        TextCase{30, 0, "VostaTCP\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5"
                        "\x82\xb7\x82\xa9\x81\x48"},
        TextCase{10, 1, "Tarnholm Robot Terminal VostaTCP"},
        TextCase{70, 0, "- [\xdb\xb7\xde\xdd\xb8\xde\x92\x86]"},  // half-width katakana, then 中
        TextCase{-110, 1, "\n\rPlease operate with File-manager or Explorer."},
        TextCase{-1046, 1, "VostaTCP)Illegal file name.\n\r"},
        TextCase{-1074, 1, "VostaTCP)Too many files.\n\r"},
        TextCase{-200, 1, "VostaTCP)Failed to transmit Terminal type(Telnet Option)."},
        TextCase{-1198, 1, "VostaTCP)Connection closed."},
        TextCase{0, 1, "VostaTCP)Communication error.\n\r"},     // the scan stops at the end row
        TextCase{-1014, 1, "VostaTCP)Communication error.\n\r"},  // no row
        TextCase{-499, 1, "VostaTCP)Communication error.\n\r"},
        TextCase{-600, 1, "VostaTCP)Communication error.\n\r"},
        // "VostaTCP)データ通信エラー検出\n\r"
        TextCase{-1014, 0, "VostaTCP)\x83\x66\x81\x5b\x83\x5e\x92\xca\x90\x4d\x83\x47\x83\x89\x81\x5b\x8c\x9f\x8f\x6f\n\r"}));

// The line ends here are LF then CR, at the start of one text and at the end of another; the third
// has none.
TEST_F(MessageTableTest, JapaneseTextsKeepTheirLineEnds) {
    EXPECT_EQ(Text(-110, 0).substr(0, 2), "\n\r");
    const std::string illegal = Text(-1046, 0);
    EXPECT_EQ(illegal.substr(illegal.size() - 2), "\n\r");
    EXPECT_EQ(Text(-200, 0).find_first_of("\r\n"), std::string::npos);
}

TEST_F(MessageTableTest, ProtocolFaultsShowTheirCodeInABoxAndTheirTextIsTheFallback) {
    for (MessageCode code : {-500, -510, -599}) {
        // Emptied for each code, so that the count of one below is this code's box alone.
        boxes.shown.clear();
        EXPECT_EQ(Text(code, 1), "VostaTCP)Communication error.\n\r");
        EXPECT_TRUE(boxes.shown.empty());  // a text lookup never shows a box
        messages.CurrentLanguage = kLanguageEnglish;
        messages.ShowProtocolFault(code);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // For -500 the box reads "(-500)" followed directly by the fallback text.
        EXPECT_EQ(boxes.shown[0].text, "(" + std::to_string(code) + ")VostaTCP)Communication error.\n\r");
        EXPECT_EQ(boxes.shown[0].caption, "VostaTCP");
        EXPECT_EQ(boxes.shown[0].style, BoxStyle::Ok);
        EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Exclamation);
    }
}

}  // namespace
}  // namespace vosta
