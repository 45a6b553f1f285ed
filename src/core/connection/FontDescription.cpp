/*
 * Supplies the default font and carries the stored part of a LogFont to and from one section of
 * the settings file. Reading and writing use the same keys, and a height of 0 ends both early. The
 * character set, width and other unstored fields are not touched by reading, so the font passed in
 * keeps its own values there.
 */
#include "connection/FontDescription.h"

#include <cstring>
#include <string>

#include "settings/SettingsKeys.h"

namespace vosta {

LogFont BuiltInLogFont() {
    LogFont font{};
    font.charSet = kShiftJisCharSet;
    font.pitchAndFamily = kFixedPitchModernFamily;
    std::memcpy(font.faceName, kFontFaceNameDefault, std::strlen(kFontFaceNameDefault) + 1);
    return font;
}

void ReadFontSettings(const SettingsFile& settings, const char* section, LogFont& font) {
    font.height = settings.ReadInt(section, kFontHeightKey, 0);
    if (font.height == 0) return;
    // Only the low 8 bits survive: a stored 256 becomes 0 and -1 becomes 255.
    auto lowByte = [&](const char* key) { return static_cast<uint8_t>(settings.ReadInt(section, key, 0) & 0xFF); };
    font.weight = settings.ReadInt(section, kFontWeightKey, 0);
    font.italic = lowByte(kFontItalicKey);
    font.underline = lowByte(kFontUnderlineKey);
    font.pitchAndFamily = lowByte(kFontPitchAndFamilyKey);
    std::string face = settings.ReadString(section, kFontFaceNameKey, kFontFaceNameDefault, kFaceNameSize);
    // Cleared first, so that a shorter name keeps no tail of the old one and ends in a NUL.
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, face.data(), face.size());  // at most 31 bytes
}

void WriteFontSettings(const SettingsFile& settings, const char* section, const LogFont& font) {
    // Values already in the section stay as they were.
    if (font.height == 0) return;
    settings.WriteString(section, kFontHeightKey, std::to_string(font.height));
    settings.WriteString(section, kFontWeightKey, std::to_string(font.weight));
    settings.WriteString(section, kFontItalicKey, std::to_string(unsigned{font.italic}));
    settings.WriteString(section, kFontUnderlineKey, std::to_string(unsigned{font.underline}));
    settings.WriteString(section, kFontPitchAndFamilyKey, std::to_string(unsigned{font.pitchAndFamily}));
    settings.WriteString(section, kFontFaceNameKey, std::string(font.faceName, strnlen(font.faceName, kFaceNameSize)));
}

}  // namespace vosta
