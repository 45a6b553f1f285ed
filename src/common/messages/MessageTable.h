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

// 35 rows in their stored order, then the end row.
extern const MessageEntry kMessageTable[36];

// The language of the texts, the menus and the dialogs, fixed for a run. The
// settings file keeps it as a number ("Language": 0 Japanese, 1 English),
// converted where the file is read and written.
enum class Language { Japanese, English };

class MessageCatalog {
public:
    explicit MessageCatalog(MessageBoxDisplay& boxes) : boxes_(boxes) {}

    // The text of a code in currentLanguage; a code without a row (the
    // protocol faults among them) gives the text of kCommunicationError.
    // Never null, never a box.
    const char* GetMessageText(MessageCode code) const;

    // The text of code in a box of this style (through ShowMessageBox).
    BoxAnswer ShowMessage(MessageCode code, BoxStyle style);

    // A protocol fault of the transfer protocol: "(code)" and the text of
    // kCommunicationError in an OK box.
    void ShowProtocolFault(MessageCode code);

    // One read pass, from Begin to End: an OK box of a code already shown in
    // the pass is dropped (answered Ok), so that a burst of the same fault
    // raises one box. Nothing else of the pass changes.
    void BeginReadPass();
    void EndReadPass();

    MessageBoxDisplay& Boxes() { return boxes_; }

    Language currentLanguage = Language::English;

private:
    // True (and nothing to show) when code's OK box was already shown in the
    // running read pass; otherwise the code is remembered for the pass.
    bool ShownInThisPass(MessageCode code, BoxStyle style);

    // Distinct codes remembered in one pass; beyond them boxes show as before.
    static constexpr int kPassCodes = 16;

    MessageBoxDisplay& boxes_;
    bool inReadPass_ = false;
    MessageCode passCodes_[kPassCodes] = {};
    int passCodeCount_ = 0;
};

}  // namespace vosta
