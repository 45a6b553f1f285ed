// The document's language and port, read at creation and written at exit.

#include "settings/TerminalSettings.h"
#include "support/DiskServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "messages/MessageTable.h"
#include "support/TempDirectory.h"

namespace vosta {
namespace {

using test::TempDirectory;

class DocumentSettingsTest : public ::testing::Test {
protected:
    // Reads the settings of a file holding section "Settings" with lines.
    void ReadFrom(const std::string& lines) {
        dir_.Write(kSettingsFileName, "[Settings]\r\n" + lines);
        ReadDocumentSettings(settings_, *doc_, language_);
    }
    TempDirectory dir_;
    SettingsFile settings_ = SettingsFile::InDirectory(test::DiskSettings(), dir_.Path(), kSettingsFileName);
    std::unique_ptr<TerminalDocument> doc_ = std::make_unique<TerminalDocument>();
    Language language_ = Language::English;
};

TEST_F(DocumentSettingsTest, LanguageIsJapaneseOnlyForZero) {
    const struct {
        std::string lines;
        Language expected;
    } cases[] = {
        {"", Language::English},
        {"Language=0\r\n", Language::Japanese},
        {"Language=1\r\n", Language::English},
        {"Language=2\r\n", Language::English},
        {"Language=7\r\n", Language::English},
        {"Language=-1\r\n", Language::English},
        {"Language=\r\n", Language::English},      // empty: the default
        {"Language=abc\r\n", Language::Japanese},  // no number reads as 0
        {"Language=0x1\r\n", Language::Japanese},
    };
    for (const auto& c : cases) {
        // The other language before the read, so that a read that keeps it fails.
        language_ = c.expected == Language::Japanese ? Language::English : Language::Japanese;
        ReadFrom(c.lines);
        EXPECT_EQ(language_, c.expected) << c.lines;
    }
}

TEST_F(DocumentSettingsTest, PortIsOneOfTheFourNamesExactlyOrCom1) {
    const struct {
        std::string lines;
        const char* expected;
    } cases[] = {
        {"", "COM1"},
        {"Port=COM3\r\n", "COM3"},
        {"Port=COM4\r\n", "COM4"},
        {"Port=com2\r\n", "COM1"},
        {"Port=COM5\r\n", "COM1"},
        {"Port=COM2x\r\n", "COM1"},
        {"Port=  COM2  \r\n", "COM2"},  // blanks around a value are no part of it
        {"Port=\"COM2\"\r\n", "COM2"},
        {"Port=COM2" + std::string(30, ' ') + "x\r\n", "COM1"},  // cut to 15 bytes: "COM2" and blanks
    };
    for (const auto& c : cases) {
        std::snprintf(doc_->serialPort, sizeof doc_->serialPort, "COM4");
        ReadFrom(c.lines);
        EXPECT_STREQ(doc_->serialPort, c.expected) << c.lines;
    }
}

TEST_F(DocumentSettingsTest, WriteStoresLanguageThenPort) {
    ReadFrom("Language=2\r\nPort=COM3\r\n");
    WriteDocumentSettings(settings_, *doc_, language_);
    EXPECT_EQ(dir_.Read(kSettingsFileName), "[Settings]\r\nLanguage=1\r\nPort=COM3\r\n");

    std::remove(dir_.PathOf(kSettingsFileName).c_str());
    WriteDocumentSettings(settings_, *doc_, Language::Japanese);
    EXPECT_EQ(dir_.Read(kSettingsFileName), "[Settings]\r\nLanguage=0\r\nPort=COM3\r\n");
}

}  // namespace
}  // namespace vosta
