// "WindowPos": ten numbers read as "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" reads them.

#include "settings/WindowPosSettings.h"
#include "support/DiskServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "headless/SettingsFileName.h"
#include "ini/SettingsKeys.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

using test::TempDirectory;

// Each row goes through ParseWindowPos with a new struct, so no row can pass on numbers left over
// from an earlier one. Text after the tenth number is ignored, whereas a separator other than a
// comma directly after a number fails the row. Out-of-range input is not an error: "-1" for the
// unsigned first field wraps to 4294967295, and 99999999999 for a signed one clamps to INT_MAX.
TEST(WindowPosParse, SucceedsOnlyWhenAllTenNumbersConvert) {
    const struct {
        const char* text;
        bool parses;
        unsigned flags;
        int left, top, right, bottom;
    } cases[] = {
        {"0,1,-1,-1,-1,-1,165,85,1029,715", true, 0, 165, 85, 1029, 715},
        {"2,3,-1,-1,-1,-1,10,20,410,320", true, 2, 10, 20, 410, 320},
        {"0, 1,\t-1, -1,-1,-1, 10,20,410, 320", true, 0, 10, 20, 410, 320},  // blanks before a number
        {"+0,1,-1,-1,-1,-1,+10,20,410,320", true, 0, 10, 20, 410, 320},
        {"0,1,-1,-1,-1,-1,10,20,410,320,99 and more", true, 0, 10, 20, 410, 320},
        {"0,1,-1,-1,-1,-1,10,20,410,320x", true, 0, 10, 20, 410, 320},
        {"-1,1,-1,-1,-1,-1,10,20,410,320", true, 4294967295u, 10, 20, 410, 320},
        {"0,1,-1,-1,-1,-1,99999999999,-99999999999,410,320", true, 0, INT_MAX, INT_MIN, 410, 320},
        {"0,1,-1,-1,-1,-1,10,20,410", false, 0, 0, 0, 0, 0},  // nine numbers
        {"0,1,-1,-1,-1,-1,10,20,410,", false, 0, 0, 0, 0, 0},
        {"0 ,1,-1,-1,-1,-1,10,20,410,320", false, 0, 0, 0, 0, 0},  // "," must follow directly
        {"0,1,-1,-1,-1,-1,10,20,410,abc", false, 0, 0, 0, 0, 0},
        {"0;1;-1;-1;-1;-1;10;20;410;320", false, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WindowPlacementFields fields;
        // No row has 12345 as its left value, so finding it after a failed parse shows that the
        // caller's field was not written, even where nine numbers had already converted.
        fields.left = 12345;
        ASSERT_EQ(ParseWindowPos(c.text, fields), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(fields.flags, c.flags) << c.text;
            EXPECT_EQ(fields.left, c.left) << c.text;
            EXPECT_EQ(fields.top, c.top) << c.text;
            EXPECT_EQ(fields.right, c.right) << c.text;
            EXPECT_EQ(fields.bottom, c.bottom) << c.text;
        } else {
            EXPECT_EQ(fields.left, 12345) << c.text << ": untouched";
        }
    }
}

class WindowPosSettingsTest : public ::testing::Test {
protected:
    TempDirectory dir_;
    // The initializer calls dir_.Path(), so dir_ must stay declared above this member.
    SettingsFile settings_ = SettingsFile::InDirectory(test::DiskSettings(), dir_.Path(), kSettingsFileName);
};

TEST_F(WindowPosSettingsTest, MissingValueGivesTheDefaultWindowAndBadValuesNone) {
    std::optional<WindowPlacementFields> pos = ReadWindowPos(settings_);
    // The folder is empty, so these numbers are the built-in default: 165 + 864 = 1029 for the
    // right edge and 85 + 630 = 715 for the bottom.
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->left, 165);
    EXPECT_EQ(pos->top, 85);
    EXPECT_EQ(pos->right - pos->left, 864);
    EXPECT_EQ(pos->bottom - pos->top, 630);

    // A value that is present but does not parse gives an empty optional; the default is not used
    // in its place.
    settings_.WriteString(kSectionSettings, kWindowPosKey, "0,1,-1,-1,-1,-1,10,20,410");
    EXPECT_FALSE(ReadWindowPos(settings_).has_value());
    // 67 bytes are read: the tenth number lies beyond them.
    settings_.WriteString(kSectionSettings, kWindowPosKey, "0,1,-1,-1,-1,-1,10,20,410," + std::string(45, ' ') + "320");
    // The first nine numbers with their commas take 26 bytes and the blanks 45, so "320" starts at
    // offset 71. The 67 bytes that are read end in blanks, which leaves the tenth number nothing
    // to convert.
    EXPECT_FALSE(ReadWindowPos(settings_).has_value());
}

TEST_F(WindowPosSettingsTest, WriteStoresTheTenFieldsWithTheMaximizedFlag) {
    // The first field starts as 1, a value neither write may store: the maximized argument alone
    // decides it, 2 for true and 0 for false. The other nine, the 3 included, must come through
    // unchanged.
    WindowPlacementFields placement{1, 3, -32000, -32000, -8, -8, 10, 20, 410, 320};
    WriteWindowPos(settings_, placement, true);
    EXPECT_EQ(settings_.ReadString(kSectionSettings, kWindowPosKey, "", 68), "2,3,-32000,-32000,-8,-8,10,20,410,320");
    WriteWindowPos(settings_, placement, false);
    EXPECT_EQ(settings_.ReadString(kSectionSettings, kWindowPosKey, "", 68), "0,3,-32000,-32000,-8,-8,10,20,410,320");

    // Formatting the result again compares all ten fields in one check. The first is 0 because the
    // second write replaced the first.
    std::optional<WindowPlacementFields> back = ReadWindowPos(settings_);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(FormatWindowPos(*back), "0,3,-32000,-32000,-8,-8,10,20,410,320");
}

}  // namespace
}  // namespace vosta
