// The profile functions on files: defaults, blanks and quotes, integers,
// writes that create and replace, and writes that fail.

#include "posix/IniProfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

using namespace std::string_literals;
using test::TempDirectory;

// Each test gets a folder of its own that starts without a settings file. Store and Stored pass
// raw bytes, so the tests see line ends and quotes as they are on disk.
class IniProfileTest : public ::testing::Test {
protected:
    std::string Path() const { return dir_.PathOf(kSettingsFileName); }
    void Store(const std::string& bytes) const { dir_.Write(kSettingsFileName, bytes); }
    std::string Stored() const { return dir_.Read(kSettingsFileName); }
    TempDirectory dir_;
};

TEST_F(IniProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(IniReadString(Path(), "Settings", "Port", "COM1", 16), "COM1");
    EXPECT_EQ(IniReadInt(Path(), "Settings", "Language", 1), 1);
    // Port has a value under [Font] alone, and the Port line under [Settings] has no "=", so it
    // does not count as a key. Both lookups below must fall back to the default.
    Store("[Font]\r\nPort=COM2\r\n[Settings]\r\nOther=1\r\nPort\r\n");
    EXPECT_EQ(IniReadString(Path(), "Settings", "Port", "COM1", 16), "COM1");
    EXPECT_EQ(IniReadString(Path(), "Missing", "Port", "COM1", 16), "COM1");
    EXPECT_FALSE(dir_.Exists("none.INI"));  // reading creates nothing
}

// Trimming works from the end and stops at the first byte, so three blanks become one and " a "
// keeps its leading blank. A null default reads as an empty text.
TEST_F(IniProfileTest, DefaultLosesTrailingBlanksButNeverItsFirstByte) {
    const struct {
        const char* defaultText;
        std::string expected;
    } cases[] = {{"abc  ", "abc"}, {" ", " "}, {"   ", " "}, {" a ", " a"}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(IniReadString(Path(), "S", "K", c.defaultText, 40), c.expected)
            << (c.defaultText ? c.defaultText : "(null)");
    }
}

// Blanks outside the quotes go first, then one pair of equal quotes; blanks inside the pair stay.
// Quotes that differ, or a lone one, are part of the value, and of two pairs the inner one
// remains. A NUL in the file ends the value, so A, NUL, B reads as "A".
TEST_F(IniProfileTest, ValuesLoseBlanksAndOnePairOfQuotes) {
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"  COM2  ", "COM2"}, {"\"COM2\"", "COM2"}, {"'x y'", "x y"}, {"\" padded \"", " padded "},
        {"\"\"", ""},         {"\"abc'", "\"abc'"}, {"\"", "\""},     {"\"\"q\"\"", "\"q\""},
        {"A\0B"s, "A"},
    };
    for (const auto& c : cases) {
        Store("[S]\r\nK=" + c.stored + "\r\n");
        EXPECT_EQ(IniReadString(Path(), "S", "K", "dflt", 64), c.expected) << c.stored;
    }
}

TEST_F(IniProfileTest, ValuesAndDefaultsAreCutToTheBufferWithoutSplittingACharacter) {
    Store("[S]\r\nK=COM1234\r\nJ=ab\x82\xa0z\r\n");
    // The length includes the terminating NUL, as for a C buffer: 5 leaves room for the four bytes
    // "COM1", and 1 or less leaves none. J holds a two-byte character after "ab". With 4, three
    // bytes would fit, but the third is a lead byte without its trail byte, so it is dropped and
    // "ab" remains; with 5 the whole character fits.
    const struct {
        const char* key;
        int maximumLength;
        std::string expected;
    } cases[] = {
        {"K", 5, "COM1"},       {"K", 8, "COM1234"}, {"K", 1, ""},
        {"K", 0, ""},           {"K", -3, ""},       {"J", 4, "ab"},
        {"J", 5, "ab\x82\xa0"}, {"J", 3, "ab"},      {"Missing", 8, "111.111"},  // the default is cut too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniReadString(Path(), "S", c.key, "111.111.111.111", c.maximumLength), c.expected)
            << c.key << " " << c.maximumLength;
    }
}

// A sign counts only directly before the digits, and reading stops at the first other character:
// "55zz" gives 55, "0x10" gives 0 and "- 5" gives 0. Numbers out of range stop at INT_MAX or
// INT_MIN instead of wrapping. An empty value gives the default 42, whereas text without a number
// gives 0.
TEST_F(IniProfileTest, IntegersReadAsSignedDecimalOrByTheLeadingNumberRule) {
    const struct {
        std::string stored;
        int expected;
    } cases[] = {
        {"-16", -16},
        {"+7", 7},
        {"0", 0},
        {"55zz", 55},
        {"abc", 0},
        {"0x10", 0},
        {"  12  ", 12},
        {"\"-3\"", -3},
        {"- 5", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"", 42},
        {"\"\"", 42},  // empty: the default
    };
    for (const auto& c : cases) {
        Store("[S]\r\nK=" + c.stored + "\r\n");
        EXPECT_EQ(IniReadInt(Path(), "S", "K", 42), c.expected) << c.stored;
    }
    // A key line without "=" is no key, so this too reads the default.
    Store("[S]\r\nK\r\n");
    EXPECT_EQ(IniReadInt(Path(), "S", "K", 42), 42);
}

// The third write finds [Settings] despite its capitals and puts Port at the end of that section,
// ahead of [Font]. The fourth replaces the value of Language in place and keeps the key's first
// spelling.
TEST_F(IniProfileTest, WriteCreatesFileSectionAndKeyWithCrLf) {
    ASSERT_TRUE(IniWriteString(Path(), "Settings", "Language", "1"));
    ASSERT_TRUE(IniWriteString(Path(), "Font", "Height", "-16"));
    ASSERT_TRUE(IniWriteString(Path(), "SETTINGS", "Port", "COM1"));
    ASSERT_TRUE(IniWriteString(Path(), "settings", "language", "0"));
    EXPECT_EQ(Stored(), "[Settings]\r\nLanguage=0\r\nPort=COM1\r\n[Font]\r\nHeight=-16\r\n");
    EXPECT_EQ(dir_.Names().size(), 1u) << "no temporary file left";
}

// One replace for many keys leaves exactly the file that key-by-key writes leave.
TEST_F(IniProfileTest, BatchWriteEqualsKeyByKeyWrites) {
    // The start covers what the two ways could treat differently: a section spelled in lower case,
    // a key that already exists, and a blank line before the next section, ahead of which new keys
    // belong. The last pair names the first key again in lower case.
    const std::string start = "; hosts\r\n[settings]\r\nIPAddress(1)=old\r\nOther=x\r\n\r\n[Font]\r\nHeight=-12\r\n";
    const std::vector<std::pair<std::string, std::string>> keys = {{"IPAddress(0)", "10.0.0.1"},
                                                                   {"IPName(0)", "RC01"},
                                                                   {"IPAddress(1)", ""},
                                                                   {"IPName(1)", ""},
                                                                   {"ipaddress(0)", "10.0.0.2"}};
    Store(start);
    for (const auto& [key, value] : keys) ASSERT_TRUE(IniWriteString(Path(), "Settings", key.c_str(), value));
    const std::string oneByOne = Stored();
    // The batch must start from the same bytes as the single writes, which have changed the file
    // by now.
    Store(start);
    ASSERT_TRUE(IniWriteStrings(Path(), "Settings", keys));
    EXPECT_EQ(Stored(), oneByOne);
    // Equality alone would also hold if both ways failed alike, so one result is checked by
    // itself: the repeated key keeps the spelling of its first write and takes the value of its
    // last.
    EXPECT_NE(oneByOne.find("IPAddress(0)=10.0.0.2\r\n"), std::string::npos);
    EXPECT_EQ(dir_.Names().size(), 1u) << "no temporary file left";
}

// A file as a Windows program and a person with a text editor leave it.
TEST_F(IniProfileTest, WindowsMadeFileRoundTrip) {
    const std::string windowsFile =
        "; VostaTCP settings\r\n"
        "[Settings]\r\n"
        "WindowPos=0,1,-1,-1,-1,-1,165,85,1029,715\r\n"
        "IPAddress = 192.168.0.10 \r\n"
        "IPName=\"  ROBOT 1  \"\r\n"
        "PortNo=23\r\n"
        "IPAddress(0)=10.0.0.1\r\n"
        "IPName(0)=\x83\x8d\x83\x7b\x83\x62\x83\x67\r\n"  // katakana "robot" in code page 932
        "UnknownKey=kept\r\n"
        "Language=0\r\n"
        "Port=COM2\r\n"
        "\r\n"
        "[Font]\r\n"
        "Height=-16\r\n"
        "FaceName='Terminal'\r\n";
    Store(windowsFile);
    EXPECT_EQ(IniReadString(Path(), "Settings", "IPAddress", "", 64), "192.168.0.10");
    EXPECT_EQ(IniReadString(Path(), "Settings", "IPName", "", 64), "  ROBOT 1  ");
    // Section and key are found in either case, and the double-byte name comes back as the same
    // bytes, though 0x7b, the second byte of a character here, is also the code of "{".
    EXPECT_EQ(IniReadString(Path(), "settings", "ipname(0)", "", 40), "\x83\x8d\x83\x7b\x83\x62\x83\x67");
    EXPECT_EQ(IniReadInt(Path(), "Settings", "PortNo", 0), 23);
    EXPECT_EQ(IniReadInt(Path(), "Font", "Height", 0), -16);
    EXPECT_EQ(IniReadString(Path(), "Font", "FaceName", "Fixedsys", 32), "Terminal");

    ASSERT_TRUE(IniWriteString(Path(), "Settings", "IPAddress", "10.1.2.3"));
    ASSERT_TRUE(IniWriteString(Path(), "Settings", "IPName(1)", "CELL 2"));
    ASSERT_TRUE(IniWriteString(Path(), "Font", "Weight", "700"));
    ASSERT_TRUE(IniWriteString(Path(), "Settings", "Language", "1"));
    const std::string expected =
        "; VostaTCP settings\r\n"
        "[Settings]\r\n"
        "WindowPos=0,1,-1,-1,-1,-1,165,85,1029,715\r\n"
        "IPAddress =10.1.2.3\r\n"
        "IPName=\"  ROBOT 1  \"\r\n"
        "PortNo=23\r\n"
        "IPAddress(0)=10.0.0.1\r\n"
        "IPName(0)=\x83\x8d\x83\x7b\x83\x62\x83\x67\r\n"
        "UnknownKey=kept\r\n"
        "Language=1\r\n"
        "Port=COM2\r\n"
        "IPName(1)=CELL 2\r\n"
        "\r\n"
        "[Font]\r\n"
        "Height=-16\r\n"
        "FaceName='Terminal'\r\n"
        "Weight=700\r\n";
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(IniReadString(Path(), "Settings", "IPAddress", "", 64), "10.1.2.3");
    EXPECT_EQ(IniReadString(Path(), "Settings", "IPName(1)", "", 40), "CELL 2");
}

// Found by the settings fuzz target: a value with blanks at its ends, or in
// quotes of its own, came back without them, so that each save and read
// took more off it.
TEST_F(IniProfileTest, WrittenValuesReadBackExactly) {
    // Reading takes one of the two pairs of quotes and leaves a value with a pair of its own.
    // Stored bare, that value would lose this pair at the next reading, so the write has to put a
    // new pair around it.
    Store("[Settings]\r\nIPName=\"\" a \"\"\r\n");
    const std::string read = IniReadString(Path(), "Settings", "IPName", "", 64);
    ASSERT_EQ(read, "\" a \"");
    ASSERT_TRUE(IniWriteString(Path(), "Settings", "IPName", read));  // as the exit writes it back
    EXPECT_EQ(IniReadString(Path(), "Settings", "IPName", "", 64), read);

    // These are values that reading would trim or unquote, and values that hold characters with a
    // meaning elsewhere in the file, such as ";", "[" and "=". The default "dflt" differs from
    // each of them, so a key that is not found cannot pass.
    const std::string values[] = {" ",  "  padded  ", "tab\t", "\"quoted\"", "'single'", "\"\"",
                                  "\"", "a\"b\"",     "x;y",   "[Font]",     "k=v",      "\x83\x8d"};
    for (const std::string& value : values) {
        ASSERT_TRUE(IniWriteString(Path(), "S", "K", value)) << value;
        EXPECT_EQ(IniReadString(Path(), "S", "K", "dflt", 64), value) << value;
    }
    // Plain values are stored as they are; only the others get quotes.
    ASSERT_TRUE(IniWriteString(Path(), "S", "Plain", "CELL 2"));
    ASSERT_TRUE(IniWriteString(Path(), "S", "Padded", " x"));
    EXPECT_NE(Stored().find("\r\nPlain=CELL 2\r\nPadded=\" x\"\r\n"), std::string::npos) << Stored();
}

// Found by the settings fuzz target: a line feed in a value wrote lines of
// its own, which moved the keys after it into another section; names a line
// cannot hold were written and never found again.
TEST_F(IniProfileTest, WhatALineCannotHoldIsRefusedAndTouchesNothing) {
    const std::string start = "[Settings]\r\nIPName=old\r\nLanguage=0\r\n";
    struct Case {
        const char* what;
        std::string section, key, value;
    } cases[] = {
        {"line feed in the value", "Settings", "IPName", "x\r\n[Other]\r\nInjected=1"},
        {"NUL in the value", "Settings", "IPName", "x\0y"s},
        {"line feed in the key", "Settings", "a\nb", "1"},
        {"= in the key", "Settings", "a=b", "1"},
        {"key that begins a comment", "Settings", ";a", "1"},
        {"key that begins a section line", "Settings", "[a]", "1"},
        {"blank at the key's end", "Settings", "Port ", "1"},
        {"] in the section", "S]x", "K", "1"},
        {"lead byte ending the section", "S\x81", "K", "1"},
        {"blank at the section's start", " Settings", "K", "1"},
    };
    // A section ending in a lead byte is refused because the closing "]" of its header line would
    // be read as the second byte of that character. Each case is tried as a single write and as a
    // batch.
    for (const Case& c : cases) {
        Store(start);
        EXPECT_FALSE(IniWriteString(Path(), c.section.c_str(), c.key.c_str(), c.value)) << c.what;
        EXPECT_EQ(Stored(), start) << c.what;
        // Port=COM2 comes first in the batch and is valid by itself. It must not reach the file
        // either, so the pairs have to be checked before anything is written.
        EXPECT_FALSE(IniWriteStrings(Path(), c.section.c_str(), {{"Port", "COM2"}, {c.key, c.value}})) << c.what;
        EXPECT_EQ(Stored(), start) << c.what << ": a batch is refused whole";
    }
    // The stored 0 is read, not the default 1: Language still stands under [Settings].
    EXPECT_EQ(IniReadInt(Path(), "Settings", "Language", 1), 0);
    // A "]" inside a double-byte character is part of the name.
    ASSERT_TRUE(IniWriteString(Path(), "S\x81]x", "K", "1"));
    EXPECT_EQ(IniReadString(Path(), "S\x81]x", "K", "", 8), "1");
}

TEST_F(IniProfileTest, HugeValuesAreCutOnReadAndKeptOnWrite) {
    // The 100 spare bytes cover the rest of the file: 9 before the value, 2 for its line end and 5
    // for the K line added below, 16 in all.
    const std::string huge(kSettingsFileSizeLimit - 100, 'x');  // the file stays within the limit
    Store("[S]\r\nBig=" + huge + "\r\n");
    EXPECT_EQ(IniReadString(Path(), "S", "Big", "", 64), std::string(63, 'x'));
    // The value is not empty, so the default 5 does not apply; it begins with no digit and reads
    // as 0.
    EXPECT_EQ(IniReadInt(Path(), "S", "Big", 5), 0);
    ASSERT_TRUE(IniWriteString(Path(), "S", "K", "1"));
    EXPECT_EQ(Stored(), "[S]\r\nBig=" + huge + "\r\nK=1\r\n");
}

TEST_F(IniProfileTest, WriteKeepsTheFilesPermissions) {
    Store("[S]\r\nK=0\r\n");
    // A write puts a new file in the place of the old one, so the mode has to be carried over to
    // it. The test sets a mode of its own to compare with.
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    ASSERT_TRUE(IniWriteString(Path(), "S", "K", "1"));
    struct stat st {};
    ASSERT_EQ(::stat(Path().c_str(), &st), 0);
    // The mask drops the bits of the file type, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniProfileTest, WriteThatCannotBeDoneFailsAndTouchesNothing) {
    // No folder to create the file in; a path through a file.
    EXPECT_FALSE(IniWriteString(dir_.PathOf(std::string("no-such-folder/") + kSettingsFileName), "S", "K", "1"));
    dir_.Write("plain", "x");
    EXPECT_FALSE(IniWriteString(dir_.PathOf(std::string("plain/") + kSettingsFileName), "S", "K", "1"));
    // Something at the path that is no file: never replaced.
    ASSERT_TRUE(std::filesystem::create_directory(Path()));
    EXPECT_FALSE(IniWriteString(Path(), "S", "K", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    // A folder at the path reads like a missing file and gives the default.
    EXPECT_EQ(IniReadString(Path(), "S", "K", "dflt", 8), "dflt");
    EXPECT_EQ(dir_.Names().size(), 2u);  // "plain" and the folder, no temporaries
}

// One reading of the file answers every key as a reading per key does.
TEST_F(IniProfileTest, ReadAllAnswersEachKeyAsItsOwnReadDoes) {
    // Mixes keys that exist, keys in other capitals, a value longer than its buffer, a commented
    // key, a missing section and a default with trailing blanks, so that each rule of a single
    // read is also asked of the snapshot.
    const struct {
        const char* section;
        const char* key;
        const char* defaultText;
        int maximumLength;
    } lookups[] = {
        {"Settings", "IPAddress", " ", 40}, {"settings", "IPADDRESS(0)", " ", 40}, {"Settings", "IPName(0)", " ", 40},
        {"Settings", "IPName(1)", " ", 40}, {"Settings", "Quoted", "", 64},        {"Settings", "Long", "", 12},
        {"Settings", "Port", "COM1", 16},   {"Settings", "Missing", "dflt  ", 16}, {"Font", "Height", "", 8},
        {"Font", "Weight", "", 8},          {"Other", "Language", "1", 4},         {"Settings", "Nul", "", 16},
    };
    // The single read is the measure; the snapshot and the reader of the store must both agree
    // with it. The lambda reads the path anew at each call, so it serves for the missing file and
    // for the written one.
    auto compare = [&](const std::string& what) {
        const IniSnapshot all = IniReadAll(Path());
        IniFileStore store;
        const std::unique_ptr<SettingsReader> reader = store.ReadAll(Path());
        for (const auto& l : lookups) {
            const std::string one = IniReadString(Path(), l.section, l.key, l.defaultText, l.maximumLength);
            EXPECT_EQ(all.ReadString(l.section, l.key, l.defaultText, l.maximumLength), one) << what << " " << l.key;
            EXPECT_EQ(reader->ReadString(l.section, l.key, l.defaultText, l.maximumLength), one)
                << what << " " << l.key;
            EXPECT_EQ(all.ReadInt(l.section, l.key, 7), IniReadInt(Path(), l.section, l.key, 7))
                << what << " " << l.key;
        }
    };
    compare("no file");
    // IPAddress(0) stands here twice, and [Settings] comes again in capitals with a second Port
    // after an empty first one, so the ways of reading must agree on which line counts. The s
    // suffix keeps the bytes behind the NUL, which a plain literal would lose on conversion to a
    // string.
    Store(
        "[Settings]\r\nIPAddress=10.0.0.2\r\nipaddress(0)=10.0.0.1\r\nIPAddress(0)=second\r\n"
        "IPName(0)= ROBOT A \r\nQuoted=\" padded \"\r\nLong=" +
        std::string(30, 'L') + "\r\nPort=\r\nNul=A\0B\r\n[Font]\r\nHeight=-16x\r\n;Weight=700\r\n"s +
        "[SETTINGS]\r\nIPName(1)=\x83\x8d\x83{\r\nPort=COM9\r\n");
    compare("file");
}

// A file over 1 MiB is none the program wrote (a few kilobytes at most): it
// is not read, its keys read their defaults, and a write leaves it as it is.
TEST_F(IniProfileTest, AFileOverOneMebibyteIsNeitherReadNorWritten) {
    // The head ends in ";", so the filler that follows is one long comment line and Port stays the
    // only key.
    const std::string head = "[Settings]\r\nPort=COM2\r\n;";
    // The limit itself still counts as within: a file of exactly that size is read and written,
    // and one byte more is refused.
    for (const size_t size : {kSettingsFileSizeLimit, kSettingsFileSizeLimit + 1}) {
        SCOPED_TRACE(size);
        const bool over = size > kSettingsFileSizeLimit;
        const std::string bytes = head + std::string(size - head.size() - 2, 'x') + "\r\n";
        ASSERT_EQ(bytes.size(), size);
        Store(bytes);
        EXPECT_EQ(IniFileIsOverSizeLimit(Path()), over);
        EXPECT_EQ(IniReadString(Path(), "Settings", "Port", "COM1", 16), over ? "COM1" : "COM2");
        EXPECT_EQ(IniReadAll(Path()).ReadString("Settings", "Port", "COM1", 16), over ? "COM1" : "COM2");
        // COM3 is as long as COM2, so the file at the limit does not grow past it through this
        // write.
        EXPECT_EQ(IniWriteString(Path(), "Settings", "Port", "COM3"), !over);
        if (over) {
            EXPECT_EQ(Stored(), bytes);
        }
    }
    EXPECT_FALSE(IniFileIsOverSizeLimit(dir_.PathOf("none.INI")));
    EXPECT_FALSE(IniFileIsOverSizeLimit(dir_.Path()));  // a folder is no file
}

// A disk that fills up in the middle of the write: the old file stays whole.
TEST_F(IniProfileTest, WriteCutShortLeavesTheOldFileWhole) {
    // The old file has 109 bytes and fits under the limit of 200 set below. With the new key it
    // would need 613, so the writing breaks off partway.
    const std::string old = "[S]\r\nA=" + std::string(100, 'a') + "\r\n";
    Store(old);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write call fail with an error that the code under test can handle.
    void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered; the hard one stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 200;  // bytes any file of this process may reach
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit and the signal handler hold for the
    // whole process and must be put back before a check can fail or print.
    bool written = IniWriteString(Path(), "S", "B", std::string(500, 'b'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(Stored(), old);
    EXPECT_EQ(dir_.Names().size(), 1u) << "the temporary file is removed";
}

}  // namespace
}  // namespace vosta
