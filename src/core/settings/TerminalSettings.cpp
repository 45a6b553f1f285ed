/*
 * Moves the document's port and language, the history length, the current host and the fonts
 * between memory and the settings file. Each Read function has a Write counterpart using the same
 * keys, and values read for the language, port name and history length are brought into their
 * accepted set before callers see them. Apart from the fonts, whose section the caller names,
 * everything lives in one section.
 */
#include "settings/TerminalSettings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ini/SettingsKeys.h"
#include "messages/MessageTable.h"

namespace vosta {
namespace {

constexpr const char* kPortNames[] = {"COM1", "COM2", "COM3", "COM4"};

}  // namespace

void ReadDocumentSettings(const SettingsFile& settings, TerminalDocument& doc, Language& currentLanguage) {
    const int stored = settings.ReadInt(kSectionSettings, kLanguageKey, kLanguageDefault);
    // Every number other than 0 selects English, so a stored 7 or -1 does too; text without a
    // leading number reads as 0 and selects Japanese.
    currentLanguage = stored == 0 ? Language::Japanese : Language::English;

    std::string port = settings.ReadString(kSectionSettings, kPortKey, kPortDefault, kPortReadSize);
    // The first name stands unless the stored text matches a table entry exactly, case and spaces
    // included: "COM3" is kept, "com3" or "COM9" becomes "COM1".
    const char* kept = kPortNames[0];
    for (const char* name : kPortNames) {
        if (port == name) {
            kept = name;
            break;
        }
    }
    std::snprintf(doc.serialPort, sizeof doc.serialPort, "%s", kept);
}

void WriteDocumentSettings(const SettingsFile& settings, const TerminalDocument& doc, Language currentLanguage) {
    settings.WriteString(kSectionSettings, kLanguageKey, currentLanguage == Language::Japanese ? "0" : "1");
    // The precision stops the read at the end of serialPort even when it holds no terminator, and
    // the width pads short names on the left: "COM1" is unchanged, an empty name becomes four
    // spaces. The extra four bytes leave room for that padding and the terminator.
    char port[sizeof doc.serialPort + 4];
    std::snprintf(port, sizeof port, "%4.*s", static_cast<int>(strnlen(doc.serialPort, sizeof doc.serialPort)),
                  doc.serialPort);
    settings.WriteString(kSectionSettings, kPortKey, port);
}

// Stops the build if the limits used for the settings file and those declared elsewhere for the
// history drift apart.
static_assert(kHistoryLinesDefault == kDefaultHistoryLines && kHistoryLinesMinimum == kMinimumHistoryLines &&
              kHistoryLinesMaximum == kMaximumHistoryLines);

int ReadHistoryLines(const SettingsFile& settings) {
    const int lines = settings.ReadInt(kSectionSettings, kHistoryLinesKey, kHistoryLinesDefault);
    // A value outside the range is replaced by the default, not moved to the nearest limit.
    return lines >= kHistoryLinesMinimum && lines <= kHistoryLinesMaximum ? lines : kHistoryLinesDefault;
}

void WriteHistoryLines(const SettingsFile& settings, int lines) {
    settings.WriteString(kSectionSettings, kHistoryLinesKey, std::to_string(lines));
}

void ReadCurrentHost(const SettingsFile& settings, std::string& address, std::string& name, int& port) {
    address = settings.ReadString(kSectionSettings, kHostAddressKey, kHostAddressDefault, kHostReadSize);
    name = settings.ReadString(kSectionSettings, kHostNameKey, kHostNameDefault, kHostReadSize);
    port = settings.ReadInt(kSectionSettings, kHostPortKey, kHostPortDefault);
}

void WriteCurrentHost(const SettingsFile& settings, const std::string& address, const std::string& name, int port) {
    settings.WriteString(kSectionSettings, kHostAddressKey, address);
    settings.WriteString(kSectionSettings, kHostNameKey, name);
    settings.WriteString(kSectionSettings, kHostPortKey, std::to_string(port));
}

void ReadFontSettings(const SettingsFile& settings, const char* section, LogFont& font) {
    font.height = settings.ReadInt(section, kFontHeightKey, 0);
    // Height 0 marks a font that was not stored: the remaining fields keep what the caller put
    // there, but the height itself has already become 0.
    if (font.height == 0) return;
    // Keeps the low eight bits of the stored number: 257 becomes 1, and -1 becomes 255.
    auto lowByte = [&](const char* key) { return static_cast<uint8_t>(settings.ReadInt(section, key, 0) & 0xFF); };
    font.weight = settings.ReadInt(section, kFontWeightKey, 0);
    font.italic = lowByte(kFontItalicKey);
    font.underline = lowByte(kFontUnderlineKey);
    font.pitchAndFamily = lowByte(kFontPitchAndFamilyKey);
    std::string face = settings.ReadString(section, kFontFaceNameKey, kFontFaceNameDefault, kFaceNameSize);
    // Clearing the whole array first leaves zeros after a shorter name, so nothing of the previous
    // face remains and the copy needs no terminator of its own.
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, face.data(), face.size());  // at most 31 bytes
}

void WriteFontSettings(const SettingsFile& settings, const char* section, const LogFont& font) {
    // Skipping a font of height 0 leaves any font already in the section as it was.
    if (font.height == 0) return;
    settings.WriteString(section, kFontHeightKey, std::to_string(font.height));
    settings.WriteString(section, kFontWeightKey, std::to_string(font.weight));
    settings.WriteString(section, kFontItalicKey, std::to_string(unsigned{font.italic}));
    settings.WriteString(section, kFontUnderlineKey, std::to_string(unsigned{font.underline}));
    settings.WriteString(section, kFontPitchAndFamilyKey, std::to_string(unsigned{font.pitchAndFamily}));
    settings.WriteString(section, kFontFaceNameKey, std::string(font.faceName, strnlen(font.faceName, kFaceNameSize)));
}

}  // namespace vosta
