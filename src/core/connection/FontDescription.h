#pragma once
// The terminal font's description, the part of it the settings file keeps,
// and the description used while no font has been chosen.

#include <cstdint>

#include "app/SettingsFile.h"

namespace vosta {

inline constexpr int kFaceNameSize = 32;  // NUL-terminated, at most 31 bytes

// A logical font, fields in the platform's order.
struct LogFont {
    int32_t height;       // < 0: character height in pixels; > 0: cell height; 0: the face's default size
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[kFaceNameSize];
};

inline constexpr uint8_t kShiftJisCharSet = 128;
inline constexpr uint8_t kFixedPitchModernFamily = 0x31;

// "Fixedsys" at its default size, Shift-JIS, fixed pitch, modern family,
// everything else 0.
LogFont BuiltInLogFont();

// Fills font from the settings. "Height" (default 0) becomes the height in
// every case; when it is 0 nothing else is read. Otherwise "Weight",
// "Italic", "Underline", "PitchAndFamily" (default 0 each, the last three
// keep their low 8 bits) and "FaceName" (default "Fixedsys", up to 31 bytes).
void ReadFontSettings(const SettingsFile& settings, const char* section, LogFont& font);

// When the height is not 0: "Height" and "Weight" as signed decimal,
// "Italic", "Underline", "PitchAndFamily" as the decimal value of their byte,
// then "FaceName". A height of 0 writes nothing.
void WriteFontSettings(const SettingsFile& settings, const char* section, const LogFont& font);

}  // namespace vosta
