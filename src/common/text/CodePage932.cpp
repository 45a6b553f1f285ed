#include "text/CodePage932.h"

namespace vosta {

bool IsDoubleByteCharacter(uint8_t lead, uint8_t trail) {
    const auto in = [trail](int first, int last) { return trail >= first && trail <= last; };
    switch (lead) {
        case 0x81:  // punctuation and symbols
            return in(0x40, 0x7E) || in(0x80, 0xAC) || in(0xB8, 0xBF) || in(0xC8, 0xCE) || in(0xDA, 0xE8) ||
                   in(0xF0, 0xF7) || trail == 0xFC;
        case 0x82:  // full-width digits and Latin letters, hiragana
            return in(0x4F, 0x58) || in(0x60, 0x79) || in(0x81, 0x9A) || in(0x9F, 0xF1);
        case 0x83:  // katakana, Greek
            return in(0x40, 0x7E) || in(0x80, 0x96) || in(0x9F, 0xB6) || in(0xBF, 0xD6);
        case 0x84:  // Cyrillic, box drawing
            return in(0x40, 0x60) || in(0x70, 0x7E) || in(0x80, 0x91) || in(0x9F, 0xBE);
        case 0x87:  // circled numbers, units and the other NEC special characters
            return in(0x40, 0x5D) || in(0x5F, 0x75) || trail == 0x7E || in(0x80, 0x9C);
        case 0x88:  // the first kanji
            return in(0x9F, 0xFC);
        case 0x98:  // the end of the first level of kanji, the start of the second
            return in(0x40, 0x72) || in(0x9F, 0xFC);
        case 0xEA:  // the last kanji of the second level
            return in(0x40, 0x7E) || in(0x80, 0xA4);
        case 0xEE:  // NEC's selection of IBM's extensions, with its small Roman numerals and marks
            return in(0x40, 0x7E) || in(0x80, 0xEC) || in(0xEF, 0xFC);
        case 0xFC:  // the last of IBM's extensions
            return in(0x40, 0x4B);
        case 0x85:
        case 0x86:
        case 0xEB:
        case 0xEC:
        case 0xEF:  // rows the code page leaves empty
            return false;
        default:  // the kanji rows, the user-defined rows, IBM's extensions: every trail
            return IsDBCSLeadByte(lead) && (in(0x40, 0x7E) || in(0x80, 0xFC));
    }
}

}  // namespace vosta
