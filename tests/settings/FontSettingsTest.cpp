// The terminal font's description: the built-in one, what section "Font"
// changes in it, and what is stored back.

#include "settings/TerminalSettings.h"
#include "support/DiskServices.h"
#include "view/FontDescription.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "headless/SettingsFileName.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

using test::TempDirectory;

// Checks the font description on its way from the built-in values through the settings file and
// back. Reading lays section "Font" over a description the caller has already filled, so the tests
// start from the built-in font to see which fields change. The height decides in both directions:
// with 0, reading changes nothing and writing stores nothing. Each test has its own folder and
// settings file.
TEST(FontDescription, BuiltInIsFixedsysShiftJisFixedPitchModern) {
    LogFont f = BuiltInLogFont();
    EXPECT_EQ(f.height, 0);
    // An OR is 0 only when each of its parts is 0, so one check covers several fields.
    EXPECT_EQ(f.width | f.escapement | f.orientation | f.weight, 0);
    EXPECT_EQ(f.italic | f.underline | f.strikeOut | f.outPrecision | f.clipPrecision | f.quality, 0);
    EXPECT_EQ(f.charSet, 128);
    EXPECT_EQ(f.pitchAndFamily, 0x31);
    EXPECT_STREQ(f.faceName, "Fixedsys");
}

class FontSettingsTest : public ::testing::Test {
protected:
    LogFont ReadFrom(const std::string& fontLines) {
        // The Height in section "Settings" is a decoy: a read from the wrong section would give
        // -99 where the first row expects 0.
        dir_.Write(kSettingsFileName, "[Settings]\r\nHeight=-99\r\n[Font]\r\n" + fontLines);
        LogFont f = BuiltInLogFont();
        ReadFontSettings(settings_, "Font", f);
        return f;
    }
    // Declared before settings_, whose initializer already needs the folder's path.
    TempDirectory dir_;
    SettingsFile settings_ = SettingsFile::InDirectory(test::DiskSettings(), dir_.Path(), kSettingsFileName);
};

TEST_F(FontSettingsTest, ReadTakesSavedFieldsOnlyWhenHeightIsNotZero) {
    // With a nonzero height, a missing number becomes 0 while a missing face name keeps the
    // built-in one. Flags keep their low 8 bits: 257 is 0x101 and gives 1, -1 gives 255, and 305
    // is 0x131 and gives 0x31, which is 49.
    const struct {
        const char* what;
        std::string lines;
        int height, weight;
        int italic, underline, pitchAndFamily;
        std::string face;
    } cases[] = {
        {"no font keys", "", 0, 0, 0, 0, 0x31, "Fixedsys"},
        {"height 0 ignores the rest", "Height=0\r\nWeight=700\r\nItalic=1\r\nPitchAndFamily=2\r\nFaceName=Courier\r\n",
         0, 0, 0, 0, 0x31, "Fixedsys"},
        {"all six", "Height=-16\r\nWeight=700\r\nItalic=1\r\nUnderline=1\r\nPitchAndFamily=49\r\nFaceName=Terminal\r\n",
         -16, 700, 1, 1, 49, "Terminal"},
        {"low 8 bits kept", "Height=20\r\nItalic=257\r\nUnderline=-1\r\nPitchAndFamily=305\r\n", 20, 0, 1, 255, 49,
         "Fixedsys"},
        {"height alone: the others read as 0", "Height=-12\r\n", -12, 0, 0, 0, 0, "Fixedsys"},
        {"face name cut to 31 bytes", "Height=-12\r\nFaceName=" + std::string(40, 'F') + "\r\n", -12, 0, 0, 0, 0,
         std::string(31, 'F')},
        {"not a number reads as 0", "Height=big\r\nWeight=700\r\n", 0, 0, 0, 0, 0x31, "Fixedsys"},
    };
    for (const auto& c : cases) {
        LogFont f = ReadFrom(c.lines);
        EXPECT_EQ(f.height, c.height) << c.what;
        EXPECT_EQ(f.weight, c.weight) << c.what;
        EXPECT_EQ(f.italic, c.italic) << c.what;
        EXPECT_EQ(f.underline, c.underline) << c.what;
        EXPECT_EQ(f.pitchAndFamily, c.pitchAndFamily) << c.what;
        // strnlen stops at the end of the array, so a name without a terminator shows up as a
        // failure here and is not read past its end.
        EXPECT_EQ(std::string(f.faceName, strnlen(f.faceName, kFaceNameSize)), c.face) << c.what;
        EXPECT_EQ(f.faceName[kFaceNameSize - 1], '\0') << c.what;
        EXPECT_EQ(f.charSet, kShiftJisCharSet) << c.what;  // never read
    }
}

TEST_F(FontSettingsTest, WriteOnlyWithAHeightInOrderAndForm) {
    LogFont f = BuiltInLogFont();
    WriteFontSettings(settings_, "Font", f);
    // Not even an empty file may appear in the folder.
    EXPECT_EQ(dir_.Names().size(), 0u) << "height 0 writes nothing";

    f.height = -16;
    f.weight = -5;
    f.italic = 255;
    f.underline = 1;
    f.pitchAndFamily = 0x31;
    // strikeOut and width are set although they have no key: the expected file below must not
    // contain them.
    f.strikeOut = 1;
    f.width = 9;
    const char face[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // a Japanese face in code page 932
    // sizeof face counts the terminating zero, so the copy ends the name as well.
    std::memcpy(f.faceName, face, sizeof face);
    WriteFontSettings(settings_, "Font", f);
    EXPECT_EQ(dir_.Read(kSettingsFileName),
              "[Font]\r\nHeight=-16\r\nWeight=-5\r\nItalic=255\r\nUnderline=1\r\nPitchAndFamily=49\r\nFaceName=" +
                  std::string(face) + "\r\n");

    // Read into a fresh built-in description, so the zeros in strikeOut and width show that
    // neither was stored.
    LogFont back = BuiltInLogFont();
    ReadFontSettings(settings_, "Font", back);
    EXPECT_EQ(back.height, -16);
    EXPECT_EQ(back.italic, 255);
    EXPECT_STREQ(back.faceName, face);
    EXPECT_EQ(back.strikeOut, 0);
    EXPECT_EQ(back.width, 0);
}

}  // namespace
}  // namespace vosta
