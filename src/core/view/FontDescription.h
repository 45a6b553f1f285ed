#pragma once
// The terminal font's description and the description used while no font
// has been chosen. The settings file's font section: settings/TerminalSettings.h.

#include <cstdint>

namespace vosta {

inline constexpr int kFaceNameSize = 32;  // NUL-terminated, at most 31 bytes

// A logical font, fields in the platform's order.
struct LogFont {
    int32_t height;  // < 0: character height in pixels; > 0: cell height; 0: the face's default size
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
    bool operator==(const LogFont&) const = default;
};

inline constexpr uint8_t kShiftJisCharSet = 128;
inline constexpr uint8_t kFixedPitchModernFamily = 0x31;

// "Fixedsys" at its default size, Shift-JIS, fixed pitch, modern family,
// everything else 0.
LogFont BuiltInLogFont();

}  // namespace vosta
