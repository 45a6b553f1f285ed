/*
 * Builds the fallback font from a zeroed description, setting only character set, pitch and
 * family, and face name.
 */
#include "view/FontDescription.h"

#include <cstring>

#include "ini/SettingsKeys.h"

namespace vosta {
LogFont BuiltInLogFont() {
    LogFont font{};
    font.charSet = kShiftJisCharSet;
    font.pitchAndFamily = kFixedPitchModernFamily;
    // The + 1 copies the NUL too.
    std::memcpy(font.faceName, kFontFaceNameDefault, std::strlen(kFontFaceNameDefault) + 1);
    return font;
}

}  // namespace vosta
