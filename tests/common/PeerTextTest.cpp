// The controller's text as the terminal shows it beside its own: quoted,
// every unprintable byte escaped, shortened without splitting a character.
#include "text/PeerText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

namespace vosta {
namespace {

const std::string kEllipsis = "\x81\x63";  // …

struct PeerTextCase {
    const char* label;
    std::string text;
    std::string shown;
};

const PeerTextCase kCases[] = {
    {"plain_name", "prog1.as", R"("prog1.as")"},
    {"empty", "", R"("")"},
    {"quote", "a\"b", R"("a\x22b")"},
    {"backslash", "a\\b", R"("a\x5Cb")"},
    {"control_bytes", "\x1b[2J\r\n\t", R"("\x1B[2J\x0D\x0A\x09")"},
    {"nul", std::string("a\0b", 3), R"("a\x00b")"},
    {"del", "a\x7f", R"("a\x7F")"},
    {"half_width_katakana_kept", "\xb1\xb2\xdf\xa1", "\"\xb1\xb2\xdf\xa1\""},
    {"bytes_outside_the_code_page", "\x80\xa0\xfd\xfe\xff", R"("\x80\xA0\xFD\xFE\xFF")"},
    {"double_byte_characters_kept", "\x83v\x83\x8d\x83O", "\"\x83v\x83\x8d\x83O\""},
    // A trail byte 0x5C is half of a character, not a backslash.
    {"trail_byte_like_a_backslash", "\x83\x5c", "\"\x83\x5c\""},
    {"lone_lead_byte_before_a_space", "\x83 x", R"("\x83 x")"},
    {"lone_lead_byte_before_del", "\x83\x7f", R"("\x83\x7F")"},
    {"lone_lead_byte_before_a_quote", "\x83\"", R"("\x83\x22")"},
    {"lead_byte_at_the_end", "ab\x83", R"("ab\x83")"},
    {"forty_bytes_are_not_cut", std::string(40, 'a'), "\"" + std::string(40, 'a') + "\""},
    {"forty_one_bytes_are_cut", std::string(41, 'a'), "\"" + std::string(40, 'a') + "\"" + kEllipsis},
    // An escaped byte counts as the one byte it is.
    {"escapes_count_one_byte", std::string(41, '\x01'),
     "\"" +
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\\x01";
             return s;
         }() +
         "\"" + kEllipsis},
    {"pair_ending_at_the_cut", std::string(38, 'a') + "\x83vb", "\"" + std::string(38, 'a') + "\x83v\"" + kEllipsis},
    {"pair_across_the_cut_left_out_whole", std::string(39, 'a') + "\x83vb",
     "\"" + std::string(39, 'a') + "\"" + kEllipsis},
    {"pair_across_the_cut_at_the_end", std::string(39, 'a') + "\x83v", "\"" + std::string(39, 'a') + "\"" + kEllipsis},
    {"lone_lead_byte_at_the_cut_kept", std::string(39, 'a') + "\x83 ",
     "\"" + std::string(39, 'a') + "\\x83\"" + kEllipsis},
    // A name that, unquoted, reads as the bar's own fields.
    {"name_posing_as_the_bar", "\"prog.as  [verified OK, 0 errors]  Connected to 10.0.0.9 (SAFE-LINE)\"",
     R"("\x22prog.as  [verified OK, 0 errors]  Conne")" + kEllipsis},
};

class PeerTextTest : public ::testing::TestWithParam<PeerTextCase> {};

TEST_P(PeerTextTest, QuotesEscapesAndShortens) { EXPECT_EQ(QuotedPeerText(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(Texts, PeerTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

}  // namespace
}  // namespace vosta
