#pragma once
// The bilingual message table and its lookup. Texts are code page 932 bytes,
// held for the whole run; "\n\r" pairs are part of the texts.

#include <cstdint>

#include "messages/MessageBox.h"
#include "messages/MessageCodes.h"

namespace vosta {

struct MessageEntry {
    MessageCode code;      // 0 ends the table
    const char* japanese;  // nullptr when absent
    const char* english;
};

// 29 rows in their stored order, then the end row.
extern const MessageEntry MessageTable[30];

inline constexpr int kLanguageJapanese = 0;
inline constexpr int kLanguageEnglish = 1;

class MessageCatalog {
public:
    explicit MessageCatalog(MessageBoxDisplay& boxes) : boxes_(boxes) {}

    // The text of a code in currentLanguage; a code without a row (the
    // protocol faults among them) gives the text of kCommunicationError.
    // Never null, never a box.
    const char* GetMessageText(MessageCode code) const;

    // The text of code in a box of this style (through ShowMessageBox).
    BoxAnswer ShowMessage(MessageCode code, BoxStyle style) {
        return ShowMessageBox(boxes_, GetMessageText(code), style);
    }

    // A protocol fault of the transfer protocol: "(code)" and the text of
    // kCommunicationError in an OK box.
    void ShowProtocolFault(MessageCode code);

    MessageBoxDisplay& Boxes() { return boxes_; }

    int currentLanguage = kLanguageEnglish;  // 0 Japanese, 1 English

private:
    MessageBoxDisplay& boxes_;
};

}  // namespace vosta
