// Finding and setting values in INI text as the Windows profile functions do.

#include "ini/IniText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vosta {
namespace {

using namespace std::string_literals;

// One row of the lookup table. The text is a std::string and not a C string because one row
// carries NUL bytes, which a plain pointer would end at.
struct FindCase {
    const char* what;
    std::string text;
    std::string section;
    std::string key;
    // nullopt means that the key is not there, while an empty string means that it is there with
    // nothing after the =. "K=" gives "" and a bare "K" gives nullopt, so the two must not be
    // merged.
    std::optional<std::string> expected;
};

TEST(IniTextFind, FindsValuesByTheProfileRules) {
    // The double-byte rows guard against reading byte by byte. In "\x83\x5D" the second byte
    // equals ], so a plain search for the bracket would end the section name after \x83. In
    // "K\x82\x61" the second byte equals a, so folding it would wrongly match "K\x82\x41", yet the
    // K beside it must still fold.
    const FindCase cases[] = {
        {"plain", "[Settings]\r\nPort=COM2\r\n", "Settings", "Port", "COM2"},
        {"names without regard to case", "[settings]\r\nPORT=COM2\r\n", "Settings", "Port", "COM2"},
        {"blanks around names and value", "  [ Settings ]  \r\n\t Port \t=   COM2  \t\r\n", "Settings", "Port", "COM2"},
        {"blanks inside the value kept", "[S]\r\nName= a  b \r\n", "S", "Name", "a  b"},
        {"empty value is present", "[S]\r\nK=\r\n", "S", "K", ""},
        {"value holding =", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"line without = holds nothing", "[S]\r\nK\r\n", "S", "K", std::nullopt},
        {"garbage before the key", "[S]\r\n==\r\n#@!\r\n=x\r\nK=1\r\n", "S", "K", "1"},
        {"key of another section", "[Font]\r\nPort=X\r\n[Settings]\r\n", "Settings", "Port", std::nullopt},
        {"key before the first section", "Port=X\r\n[Settings]\r\n", "Settings", "Port", std::nullopt},
        {"missing section", "[Font]\r\nHeight=1\r\n", "Settings", "Height", std::nullopt},
        {"first of duplicate keys wins", "[S]\r\nK=A\r\nK=B\r\n", "S", "K", "A"},
        {"section given twice", "[S]\r\nA=1\r\n[T]\r\nK=0\r\n[s]\r\nK=B\r\n", "S", "K", "B"},
        {"comment line", "[S]\r\n;K=A\r\nK=B\r\n", "S", "K", "B"},
        {"LF line ends, no final line end", "[S]\nA=1\nK=B", "S", "K", "B"},
        {"text after ] ignored", "[S] trailing words\r\nK=1\r\n", "S", "K", "1"},
        {"[ without ] opens nothing", "[S]\r\n[T\r\nK=1\r\n", "T", "K", std::nullopt},
        {"[ without ] keeps the section open", "[S]\r\n[T\r\nK=1\r\n", "S", "K", "1"},
        {"NUL and control bytes", "\0\x01junk\r\n[S]\r\nK=A\0B\r\n"s, "S", "K", "A\0B"s},
        {"double-byte ] is no closing bracket", "[\x83\x5D]\r\nK=1\r\n", "\x83\x5D", "K", "1"},
        {"double-byte trail letters match exactly", "[S]\r\nK\x82\x61=1\r\n", "S", "K\x82\x41", std::nullopt},
        {"single-byte letters beside them fold", "[S]\r\nK\x82\x61=1\r\n", "s", "k\x82\x61", "1"},
        {"katakana value bytes as they are", "[S]\r\nName=\xdb\xbc\xde\xdd\xb8\xde\r\n", "S", "Name",
         "\xdb\xbc\xde\xdd\xb8\xde"},
    };
    for (const FindCase& c : cases) {
        // The view is copied only when there is one, so a missing key stays nullopt and does not
        // turn into an empty string.
        std::optional<std::string_view> got = FindIniValue(c.text, c.section, c.key);
        std::optional<std::string> value = got ? std::optional<std::string>(std::string(*got)) : std::nullopt;
        EXPECT_EQ(value, c.expected) << c.what;
        // The text taken apart once answers the same.
        const IniSnapshot snapshot(c.text);
        // The snapshot is a named local, so it outlives the view that is copied on the next line.
        got = snapshot.Find(c.section, c.key);
        value = got ? std::optional<std::string>(std::string(*got)) : std::nullopt;
        EXPECT_EQ(value, c.expected) << c.what << ": snapshot";
    }
}

// Every name of a text full of traps, asked in several spellings, and some
// that are not there: the snapshot answers each as the search of the whole
// text does.
TEST(IniSnapshotTest, AnswersEveryLookupAsTheSearchOfTheWholeTextDoes) {
    const std::string text =
        "K=before any section\r\n"
        "[Settings]\r\nIPAddress(0)=10.0.0.1\r\nipaddress(0)=second\r\nIPName(0) = \"quoted\" \r\n"
        "[Font]\r\nHeight=-16\r\n;Weight=700\r\n"
        "[settings]\r\nIPAddress(1)=from the second occurrence\r\nIPAddress(0)=late\r\n"
        "[\x83\x5D]\r\nK\x82\x61=dbcs\r\nk=single\r\n"
        "[Open\r\nIPName(1)=still in settings\r\n"
        "[A\x82]\r\nE=lead byte at the name's end\r\n"
        "[]\r\nEmpty=section without a name\r\n"
        "[Tail]\nLast=no line end";
    // The near misses matter as much as the hits: \x5D and \x7D differ only in the bit that
    // separates upper from lower case in ASCII, so careless folding would take "\x83\x7D" for
    // "\x83\x5D".
    const std::pair<std::string, std::string> lookups[] = {
        {"Settings", "IPAddress(0)"},
        {"SETTINGS", "ipaddress(0)"},
        {"settings", "IPName(0)"},
        {"Settings", "IPAddress(1)"},
        {"Settings", "IPName(1)"},
        {"Settings", "K"},
        {"Font", "Height"},
        {"FONT", "HEIGHT"},
        {"Font", "Weight"},
        {"\x83\x5D", "K\x82\x61"},
        {"\x83\x5D", "K\x82\x41"},
        {"\x83\x5D", "K"},
        {"\x83\x7D", "K"},
        {"A\x82", "E"},
        {"a\x82", "e"},
        {"", "Empty"},
        {"", "K"},
        {"Tail", "Last"},
        {"Open", "IPName(1)"},
        {"Missing", "K"},
        {"Settings", ""},
    };
    const IniSnapshot snapshot(text);
    for (const auto& [section, key] : lookups) {
        // No expected values are listed: FindIniValue is the reference, and its own rules are
        // pinned by the table of the test above. The optionals compare by content, and a key
        // missing on one side only is a failure.
        EXPECT_EQ(snapshot.Find(section, key), FindIniValue(text, section, key)) << "[" << section << "] " << key;
    }
    // A snapshot made from no text can be asked as well and finds nothing.
    EXPECT_EQ(IniSnapshot().Find("Settings", "K"), std::nullopt);
}

// The profile functions' reading of a found value or of the default.
TEST(ProfileValueTest, StringsLoseQuotesAndAreCutAndIntegersReadAsAtoi) {
    EXPECT_EQ(ProfileString("\"COM2\"", "x", 16), "COM2");
    EXPECT_EQ(ProfileString(std::nullopt, "abc  ", 16), "abc");
    // A default of a single blank survives, although the trailing blanks of "abc  " are dropped.
    EXPECT_EQ(ProfileString(std::nullopt, " ", 40), " ");
    EXPECT_EQ(ProfileString("A\0B"s, "x", 16), "A");
    // The size counts the terminating NUL, so 8 leaves room for 7 characters.
    EXPECT_EQ(ProfileString(std::string(20, 'n'), "x", 8), std::string(7, 'n'));
    // Seven bytes would fit, but the seventh is the first half of a double-byte character. The cut
    // falls before it and leaves 6, so no half character is returned.
    EXPECT_EQ(ProfileString(std::string(6, 'a') + "\x83\x8d", "x", 8), std::string(6, 'a'));
    EXPECT_EQ(ProfileString("x", "y", 0), "");
    EXPECT_EQ(ProfileInt("-16", 5), -16);
    EXPECT_EQ(ProfileInt("55zz", 5), 55);
    EXPECT_EQ(ProfileInt("", 5), 5);
    // The quotes come off before the test for emptiness, so a quoted nothing gives the default
    // just as "" does.
    EXPECT_EQ(ProfileInt("\"\"", 5), 5);
    EXPECT_EQ(ProfileInt(std::nullopt, 5), 5);
    // A value that is present but has no digits reads as 0; the default is only for a missing or
    // empty one.
    EXPECT_EQ(ProfileInt("zz", 5), 0);
}

// One edit, with the whole text before and after it. Only these two need to hold NUL bytes, so the
// names and the value are plain C strings.
struct SetCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(IniTextSet, ChangesOneLineAndKeepsTheRest) {
    // A replaced line keeps everything up to its =, so "port = COM2" becomes "port =COM3" with its
    // old spelling and without the blank after the =. A written line ends in CRLF even among LF
    // lines. A new key goes into the first occurrence of its section, ahead of trailing blank
    // lines.
    const SetCase cases[] = {
        {"empty text", "", "Settings", "Port", "COM1", "[Settings]\r\nPort=COM1\r\n"},
        {"replaced in place", "; top\r\n[Settings]\r\nUnknown=x\r\nport = COM2\r\nLast=y\r\n", "Settings", "Port",
         "COM3", "; top\r\n[Settings]\r\nUnknown=x\r\nport =COM3\r\nLast=y\r\n"},
        {"added after the section's last line, before the blank line", "[Settings]\r\nA=1\r\n\r\n[Font]\r\nB=2\r\n",
         "settings", "C", "3", "[Settings]\r\nA=1\r\nC=3\r\n\r\n[Font]\r\nB=2\r\n"},
        {"added after a comment of the section", "[S]\r\n;c\r\n", "S", "K", "v", "[S]\r\n;c\r\nK=v\r\n"},
        {"new section after a last line without line end", "[Font]\r\nB=2", "Settings", "A", "1",
         "[Font]\r\nB=2\r\n[Settings]\r\nA=1\r\n"},
        {"new key after a last line without line end", "[Settings]\r\nA=1", "Settings", "B", "2",
         "[Settings]\r\nA=1\r\nB=2\r\n"},
        {"LF lines of others kept", "[S]\nA=1\nB=2\n", "S", "A", "9", "[S]\nA=9\r\nB=2\n"},
        {"first of duplicates replaced", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "3", "[S]\r\nK=3\r\nK=2\r\n"},
        {"key in the second occurrence of its section", "[S]\r\nA=1\r\n[T]\r\n[S]\r\nK=1\r\n", "S", "K", "2",
         "[S]\r\nA=1\r\n[T]\r\n[S]\r\nK=2\r\n"},
        {"new key goes to the first occurrence", "[S]\r\nA=1\r\n[T]\r\nX=0\r\n[S]\r\nB=1\r\n", "S", "K", "2",
         "[S]\r\nA=1\r\nK=2\r\n[T]\r\nX=0\r\n[S]\r\nB=1\r\n"},
        {"a line without = is left and the key added", "[S]\r\nK\r\n", "S", "K", "1", "[S]\r\nK\r\nK=1\r\n"},
        {"lines before the first section kept", "junk line\r\nK=top\r\n", "S", "K", "1",
         "junk line\r\nK=top\r\n[S]\r\nK=1\r\n"},
        {"empty value", "[S]\r\nK=old\r\n", "S", "K", "", "[S]\r\nK=\r\n"},
        {"NUL bytes elsewhere kept", "[S]\r\nA=\0\r\n"s, "S", "K", "1", "[S]\r\nA=\0\r\nK=1\r\n"s},
    };
    for (const SetCase& c : cases) {
        std::string after = SetIniValue(c.before, c.section, c.key, c.value);
        // Comparing the whole text also catches a change to any line that the edit had no business
        // with.
        EXPECT_EQ(after, c.after) << c.what;
        std::optional<std::string_view> read = FindIniValue(after, c.section, c.key);
        // An assertion and not an expectation, because the next check dereferences the optional. A
        // failure here ends the test, and the remaining rows are not run.
        ASSERT_TRUE(read.has_value()) << c.what;
        EXPECT_EQ(*read, c.value) << c.what << ": reads back";
    }
}

}  // namespace
}  // namespace vosta
