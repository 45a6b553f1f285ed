/*
 * Tests the message texts from two sides. The Japanese column is read straight from kMessageTable
 * by index, decoded from code page 932 and compared with UTF-8 text; the lookups go through a
 * MessageCatalog, whose answer depends on its currentLanguage at the time of the call. The catalog
 * is built on a recorder of message boxes, so the tests can also tell which calls open a box:
 * GetMessageText must leave the record empty, while ShowProtocolFault adds one entry.
 */
#include "messages/MessageTable.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <iterator>
#include <string>

#include "headless/HeadlessWindow.h"
#include "support/CaseNames.h"

namespace vosta {
namespace {

// GoogleTest builds a new fixture for each test, so neither the language nor the recorded boxes
// carry over from one test to the next.
class MessageTableTest : public ::testing::Test {
protected:
    // Looks the code up after switching the catalog's language, which stays switched when the call
    // returns.
    std::string Text(MessageCode code, Language language) {
        messages_.currentLanguage = language;
        const char* text = messages_.GetMessageText(code);
        // A std::string must not be built from a null pointer; the marker turns a missing text
        // into an ordinary failed comparison.
        return text ? text : "<none>";
    }
    // Must stay declared before messages_, which is constructed with it: members are initialized
    // in the order of their declaration.
    HeadlessMessageBoxes boxes_;
    MessageCatalog messages_{boxes_};
};

// ---- The Japanese column, decoded

// The rows in their stored order: the code and the Japanese text as the
// operator reads it, in UTF-8.
struct JapaneseRow {
    MessageCode code;
    const char* text;
};

// The position is the key: row i is compared with kMessageTable[i], so a message inserted in the
// table needs its row here at the same place. The order is not numeric; -1198, for example, stands
// between -240 and -250.
const JapaneseRow kJapaneseRows[] = {
    {10, "Tarnholm ロボットターミナル VostaTCP"},
    {70, "- [ﾛｷﾞﾝｸﾞ中]"},
    {20, "ログファイルを開く"},
    {30, "VostaTCPを終了してよろしいですか？"},
    {80, "操作または表示の途中です。強制終了しますか？"},
    {40, "なし"},
    {50, "奇数"},
    {60, "偶数"},
    {-20, "VostaTCP)ファイルをオープン出来ませんでした。"},
    {-10, "VostaTCP)指定されたポートをオープン出来ません。\n\r"},
    {-100, "VostaTCP)データ通信エラー検出\n\r"},
    {-110, "\n\rファイルマネージャまたはエクスプローラで操作して下さい。"},
    {-9999, "VostaTCP)未定義エラー\n\r"},
    {-200, "VostaTCP)ターミナルタイプ(Telnet Option)の送信に失敗しました。"},
    {-210, "VostaTCP)接続先のＩＰアドレスを設定して下さい。"},
    {-220, "VostaTCP)接続するポート番号を設定して下さい。"},
    {-230, "VostaTCP)ソケットの生成に失敗しました。"},
    {-240, "VostaTCP)通信接続に失敗しました。再試行しますか？"},
    {-1198, "VostaTCP)通信接続が切断されました。"},
    {-250, "VostaTCP)ターミナルタイプ(Telnet Option)設定要求の送信に失敗しました。"},
    {-1046, "VostaTCP)ファイル名として間違っています。\n\r"},
    {-1062, "VostaTCP)ディスクが準備ができていません。\n\r"},
    {-1066, "VostaTCP)間違ったタイプのディスクが挿入されています。\n\r"},
    {-1070, "VostaTCP)ディスクが書き込み禁止になっています。\n\r"},
    {-1072, "VostaTCP)ディスクに空き領域がありません。\n\r"},
    {-1074, "VostaTCP)ファイル数が多過ぎます。\n\r"},
    {-1086, "VostaTCP)データ読み出し転送エラー。\n\r"},
    {-1088, "VostaTCP)データ書き込み転送エラー。\n\r"},
    {-1092, "VostaTCP)ＦＤＤ未定義エラー。\n\r"},
    {-300, "VostaTCP)設定ファイルが１ＭＢを超えています。この実行では読み込みも書き込みもせず、初期値を使います。"},
    {90, "VostaTCP)%1 の保存に失敗しました。%1 は元のままです。受信した %2 バイトは %3 にあります。\n\r"},
    {100, "貼り付ける文字列には、コントローラがキーとして受け取る制御文字 (Esc、Ctrl+C など) が %1 個あります。"},
    {110, "貼り付ける文字列は %1 バイトで、64 KiB を超えています。"},
    {120, "コントローラに貼り付けますか？"},
    {130, "接続中のコントローラを切断して、このタブを閉じますか？"},
};

// The bytes decoded from code page 932 by the C library's iconv, or a note
// naming the first byte that is no character of the code page.
std::string FromCodePage932(const char* bytes) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t decoder = ::iconv_open("UTF-8", "CP932");
    // iconv_open reports failure as the value -1 cast to its handle type, not as null.
    if (decoder == reinterpret_cast<iconv_t>(-1)) return "<no CP932 decoder>";
    std::string in(bytes);
    // A UTF-8 character takes at most 4 bytes and comes from at least one input byte, so the
    // output cannot run out of room; 3 input bytes, for example, get 28. The extra 16 keep the
    // buffer from being empty for an empty text.
    std::string out(4 * in.size() + 16, '\0');
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    // iconv moves both pointers forward and lowers both remaining counts as it goes; the two
    // results below are worked out from where they stand afterwards.
    const size_t converted = ::iconv(decoder, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(decoder);
    if (converted == static_cast<size_t>(-1)) {
        // After a failure the input pointer stands at the start of the sequence that could not be
        // converted, so two good single bytes before it give "at byte 2".
        return "<not code page 932 at byte " + std::to_string(from - in.data()) + ">";
    }
    // Cuts off the unused zero bytes, which would otherwise count as part of the string and make
    // every comparison fail.
    out.resize(out.size() - toLeft);
    return out;
}

class JapaneseTextTest : public ::testing::TestWithParam<size_t> {};

// A wrong byte anywhere in a Japanese text changes its decoded text or makes it
// undecodable; a row out of its place shows as the wrong code.
TEST_P(JapaneseTextTest, DecodesFromCodePage932ToItsMeaning) {
    const JapaneseRow& expected = kJapaneseRows[GetParam()];
    const MessageEntry& row = kMessageTable[GetParam()];
    EXPECT_EQ(row.code, expected.code);
    // Fatal, unlike the check of the code above, because the decoder builds a std::string from
    // this pointer.
    ASSERT_NE(row.japanese, nullptr);
    EXPECT_EQ(FromCodePage932(row.japanese), expected.text);
}

// The range excludes its end, so the indexes run from 0 to the last expected row. Rows of
// kMessageTable beyond that number are not visited.
INSTANTIATE_TEST_SUITE_P(Rows, JapaneseTextTest, ::testing::Range<size_t>(0, std::size(kJapaneseRows)),
                         [](const auto& info) {
                             const MessageCode code = kJapaneseRows[info.param].code;
                             // The sign is spelled out because some codes occur with both signs:
                             // 20 becomes code_20 and -20 becomes code_minus20.
                             return test::CaseName(info.index, "code_" + std::string(code < 0 ? "minus" : "") +
                                                                   std::to_string(code < 0 ? -code : code));
                         });

// The expected text holds the bytes as GetMessageText returns them, so Japanese cases are written
// in code page 932 and compared without decoding.
struct TextCase {
    MessageCode code;
    Language language;
    std::string text;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class MessageTextTest : public MessageTableTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MessageTextTest, ReturnsTheRowOfTheLanguageOrTheFallback) {
    EXPECT_EQ(Text(GetParam().code, GetParam().language), GetParam().text);
    EXPECT_TRUE(boxes_.shown.empty());
}

// Codes without a usable row give the communication error text in the current language. -499 and
// -600 lie just outside the span from -500 to -599 that the protocol fault test samples, and get
// the same text.
INSTANTIATE_TEST_SUITE_P(
    Lookups, MessageTextTest,
    ::testing::Values(
        TextCase{30, Language::English, "OK to close VostaTCP ?"},
        // "VostaTCPを終了してよろしいですか？"
        TextCase{30, Language::Japanese,
                 "VostaTCP\x82\xf0\x8f\x49\x97\xb9\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5"
                 "\x82\xb7\x82\xa9\x81\x48"},
        TextCase{10, Language::English, "Tarnholm Robot Terminal VostaTCP"},
        TextCase{70, Language::Japanese, "- [\xdb\xb7\xde\xdd\xb8\xde\x92\x86]"},  // half-width katakana, then 中
        TextCase{-110, Language::English, "\n\rPlease operate with File-manager or Explorer."},
        TextCase{-1046, Language::English, "VostaTCP)Illegal file name.\n\r"},
        TextCase{-1074, Language::English, "VostaTCP)Too many files.\n\r"},
        TextCase{-200, Language::English, "VostaTCP)Failed to transmit Terminal type(Telnet Option)."},
        TextCase{-1198, Language::English, "VostaTCP)Connection closed."},
        TextCase{-300, Language::English,
                 "VostaTCP)The settings file is larger than 1 MB: it is neither read nor written in this run, and "
                 "the defaults apply."},
        TextCase{0, Language::English, "VostaTCP)Communication error.\n\r"},      // the scan stops at the end row
        TextCase{-1014, Language::English, "VostaTCP)Communication error.\n\r"},  // no row
        TextCase{-499, Language::English, "VostaTCP)Communication error.\n\r"},
        TextCase{-600, Language::English, "VostaTCP)Communication error.\n\r"},
        // "VostaTCP)データ通信エラー検出\n\r"
        TextCase{-1014, Language::Japanese,
                 "VostaTCP)\x83\x66\x81\x5b\x83\x5e\x92\xca\x90\x4d\x83\x47\x83\x89\x81\x5b\x8c\x9f\x8f\x6f\n\r"}),
    [](const auto& info) {
        const MessageCode code = info.param.code;
        // The language is part of the name since one code may be tested in both, as 30 and -1014
        // are.
        return test::CaseName(info.index, (code < 0 ? "minus" : "") + std::to_string(code < 0 ? -code : code) +
                                              (info.param.language == Language::Japanese ? "_japanese" : "_english"));
    });

// The line ends are LF then CR, and their place differs by message: in front for -110, at the end
// for -1046, none for -200.
TEST_F(MessageTableTest, JapaneseTextsKeepTheirLineEnds) {
    EXPECT_EQ(Text(-110, Language::Japanese).substr(0, 2), "\n\r");
    const std::string illegal = Text(-1046, Language::Japanese);
    EXPECT_EQ(illegal.substr(illegal.size() - 2), "\n\r");
    EXPECT_EQ(Text(-200, Language::Japanese).find_first_of("\r\n"), std::string::npos);
}

TEST_F(MessageTableTest, ProtocolFaultsShowTheirCodeInABoxAndTheirTextIsTheFallback) {
    for (MessageCode code : {-500, -510, -599}) {
        // Emptied for each code, so that the count of one below belongs to this code alone.
        boxes_.shown.clear();
        EXPECT_EQ(Text(code, Language::English), "VostaTCP)Communication error.\n\r");
        EXPECT_TRUE(boxes_.shown.empty());  // a text lookup never shows a box
        messages_.currentLanguage = Language::English;
        messages_.ShowProtocolFault(code);
        // Fatal, because the lines below index the first box.
        ASSERT_EQ(boxes_.shown.size(), 1u);
        // The code goes in front in parentheses with no space after it: -500 gives
        // "(-500)VostaTCP)Communication error."
        EXPECT_EQ(boxes_.shown[0].text, "(" + std::to_string(code) + ")VostaTCP)Communication error.\n\r");
        EXPECT_EQ(boxes_.shown[0].caption, "VostaTCP");
        EXPECT_EQ(boxes_.shown[0].style, BoxStyle::Ok);
        EXPECT_EQ(boxes_.shown[0].icon, BoxIcon::Exclamation);
    }
}

}  // namespace
}  // namespace vosta
