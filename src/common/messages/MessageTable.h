#pragma once
// The bilingual message table and its lookup. Texts are code page 932 bytes,
// held for the whole run; "\n\r" pairs are part of the texts.

#include <cstdint>

#include "messages/MessageBox.h"

namespace vosta {

using MessageCode = int32_t;

struct MessageEntry {
    MessageCode code;      // 0 ends the table
    const char* japanese;  // nullptr when absent
    const char* english;
};

// 29 rows in their stored order, then the end row.
extern const MessageEntry MessageTable[30];

inline constexpr int kLanguageJapanese = 0;
inline constexpr int kLanguageEnglish = 1;

// Protocol faults of the transfer protocol: shown in a box, never printed.
inline constexpr bool IsProtocolFault(MessageCode code) { return code >= -599 && code <= -500; }

class MessageCatalog {
public:
    explicit MessageCatalog(MessageBoxDisplay& boxes) : boxes_(boxes) {}

    // The text of a code in CurrentLanguage; a code without a row gives the
    // text of -100. For codes -599..-500 it shows "(code)" and the text of -100
    // in an OK box and returns nullptr.
    const char* GetMessageText(MessageCode code);

    MessageBoxDisplay& Boxes() { return boxes_; }

    int CurrentLanguage = kLanguageEnglish;  // 0 Japanese, 1 English

private:
    const char* Lookup(MessageCode code) const;
    MessageBoxDisplay& boxes_;
};

}  // namespace vosta
