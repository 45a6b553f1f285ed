/*
 * Checks the host list without a dialog: the text form of an entry, the cut to a slot's length,
 * and loading from and saving to settings held in a map. A slot holds one line of address,
 * separator and name; loading builds it from two keys and saving splits it again. The trip is not
 * lossless, because splitting drops spaces and long lines are cut. The cases therefore pin down
 * which bytes survive, including double-byte characters at the cut.
 */
#include "hosts/HostList.h"

#include <gtest/gtest.h>

#include <string>

#include "text/CodePage932.h"

#include "HostDialogFakes.h"
#include "support/CaseNames.h"

namespace vosta {
namespace {

using test::MapHostSettings;

TEST(HostLineTest, FormatsAddressFourSpacesColonSpaceName) {
    EXPECT_EQ(FormatHostLine("192.168.0.10", "ROBOT1"), "192.168.0.10    : ROBOT1");
    // The separator of six bytes is there even when both parts are empty, so a formatted line is
    // never an empty string.
    EXPECT_EQ(FormatHostLine("", ""), "    : ");
}

struct ParseCase {
    const char* label;
    std::string line;
    std::string address;
    std::string name;
};

class ParseHostLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHostLineTest, SplitsAtTheFirstColonAndDropsSpaces) {
    const HostEntry entry = ParseHostLine(GetParam().line);
    EXPECT_EQ(entry.address, GetParam().address);
    EXPECT_EQ(entry.name, GetParam().name);
}

// In the last case the address takes 7 bytes and the separator 6, which leaves 27 of the 40 for
// the name. In the case with later colons only the first one splits, so the name is x:y, while the
// space inside the address is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseHostLineTest,
    ::testing::Values(
        ParseCase{"plain", "192.168.0.10    : ROBOT1", "192.168.0.10", "ROBOT1"},
        ParseCase{"space_in_name_is_lost", "10.0.0.1    : ROBOT A", "10.0.0.1", "ROBOTA"},
        ParseCase{"later_colons_stay_in_the_name", "a b    : x:y", "ab", "x:y"},
        ParseCase{"no_colon_is_all_address", "10.0.0.2 X", "10.0.0.2X", ""}, ParseCase{"empty", "", "", ""},
        // 表示 has the trail byte 0x5C, ＩＰ the trail bytes 0x68 0x6F: bytes that are
        // neither space nor colon pass whole.
        ParseCase{"shift_jis_name", "10.0.0.3    : \x95\\\x8e\xa6\x82h\x82o", "10.0.0.3", "\x95\\\x8e\xa6\x82h\x82o"},
        // Only the first 40 bytes of a line count.
        ParseCase{"cut_at_40_bytes", "1.2.3.4    : " + std::string(40, 'N'), "1.2.3.4", std::string(27, 'N')}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

// A text in code page 932 and how many of its bytes must remain when it is cut to 39.
struct CutCase {
    const char* label;
    std::string text;
    size_t keptBytes;
};

class CutAtBoundaryTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtBoundaryTest, KeepsWholeCharactersWithin39Bytes) {
    EXPECT_EQ(CutAtCharacterBoundary(GetParam().text, 39).size(), GetParam().keptBytes);
}

// With 37 letters in front, the pair fills bytes 38 and 39 and stays. With 38 in front only its
// lead byte would fit, so the result is 38 bytes and not 39.
INSTANTIATE_TEST_SUITE_P(Texts, CutAtBoundaryTest,
                         ::testing::Values(CutCase{"short", "abc", 3}, CutCase{"long_ascii", std::string(60, 'a'), 39},
                                           // A double-byte character over bytes 38 and 39 is left out whole.
                                           CutCase{"pair_across_the_end", std::string(38, 'a') + "\x83\x8d" + "b", 38},
                                           CutCase{"pair_inside", std::string(37, 'a') + "\x83\x8d" + "b", 39},
                                           // Half-width katakana are single bytes.
                                           CutCase{"half_width_kana", std::string(50, '\xb7'), 39}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST(HostListLoadTest, SkipsEmptyAndBlankAddressesAndKeepsWhatTheSlotHeld) {
    MapHostSettings settings;
    settings.SetHost(0, "10.0.0.1", "A");
    settings.SetHost(1, "", "EMPTY");
    settings.SetHost(2, " 10.0.0.9", "LEADING_SPACE");
    HostList hosts;
    // Loading does not clear a slot that it skips. The line set here must survive, because the
    // address stored for slot 2 begins with a space and counts as blank.
    hosts.SetSlot(2, "earlier    : LINE");
    hosts.LoadSlots(settings, "none");
    EXPECT_STREQ(hosts.Slot(0), "10.0.0.1    : A");
    EXPECT_TRUE(hosts.SlotIsEmpty(1));
    EXPECT_STREQ(hosts.Slot(2), "earlier    : LINE");
    EXPECT_TRUE(hosts.SlotIsEmpty(3));  // slot 3 has no keys at all
    // No address equals "none", so the selection stays at the first slot.
    EXPECT_EQ(hosts.selectedHostIndex, 0);
}

TEST(HostListLoadTest, TheLastSlotWithTheCurrentAddressIsSelectedAndReturned) {
    MapHostSettings settings;
    settings.SetHost(3, "10.0.0.5", "FIRST");
    settings.SetHost(7, "10.0.0.6", "OTHER");
    settings.SetHost(9, "10.0.0.5", "LAST");
    settings.SetHost(11, "10.0.0.50", "PREFIX_ONLY");
    HostList hosts;
    const std::optional<HostEntry> match = hosts.LoadSlots(settings, "10.0.0.5");
    EXPECT_EQ(hosts.selectedHostIndex, 9);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->name, "LAST");
}

TEST(HostListLoadTest, ValuesOfAnyLengthFitTheSlotWithoutSplittingACharacter) {
    MapHostSettings settings;
    std::string name;
    for (int i = 0; i < 19; ++i) name += "\x83\x8d";  // ロ x19 = 38 bytes
    // After the 14 bytes of address and separator, 25 of the 39 remain. That is room for 12
    // double-byte characters, and the odd byte stays unused.
    settings.SetHost(0, "1.2.3.45", name);
    settings.SetHost(1, std::string(200, '9'), std::string(200, 'n'));
    HostList hosts;
    hosts.LoadSlots(settings, "");
    // "1.2.3.45    : " is 14 bytes; 12 whole characters of ロ follow, 38 bytes in all.
    EXPECT_EQ(std::string(hosts.Slot(0)), "1.2.3.45    : " + name.substr(0, 24));
    // The address alone fills the slot, so neither the separator nor the name is left in it.
    EXPECT_EQ(std::string(hosts.Slot(1)), std::string(39, '9'));
}

TEST(HostListSaveTest, WritesAll512KeysInSlotOrder) {
    HostList hosts;
    hosts.SetSlot(0, "192.168.0.10    : ROBOT A");
    // A line that begins with a space is saved as an unused slot: both keys become empty, the name
    // included.
    hosts.SetSlot(5, " leading    : SPACE");
    hosts.SetSlot(255, "10.0.0.255    : LAST");
    MapHostSettings settings;
    hosts.SaveSlots(settings);
    ASSERT_EQ(settings.writes.size(), 512u);
    for (int n = 0; n < kHostSlots; ++n) {
        // Each slot writes its address and then its name, so slot n is found at 2n and 2n+1; slot
        // 255 ends the record at 510 and 511.
        EXPECT_EQ(settings.writes[2 * n].first, HostListKey("IPAddress", n));
        EXPECT_EQ(settings.writes[2 * n + 1].first, HostListKey("IPName", n));
    }
    EXPECT_EQ(settings.values["IPAddress(0)"], "192.168.0.10");
    EXPECT_EQ(settings.values["IPName(0)"], "ROBOTA");
    EXPECT_EQ(settings.values["IPAddress(5)"], "");
    EXPECT_EQ(settings.values["IPName(5)"], "");
    // A slot that was never set still writes its keys, which clears a host stored there earlier.
    EXPECT_EQ(settings.values["IPAddress(1)"], "");
    EXPECT_EQ(settings.values["IPName(255)"], "LAST");
}

}  // namespace
}  // namespace vosta
