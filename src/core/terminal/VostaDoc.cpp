/*
 * Sets the document's initial state and drops old history by sliding m_History through a larger
 * store, so pointers from HistoryLine go stale after a drop.
 */
#include "terminal/VostaDoc.h"

#include <cstring>

namespace vosta {

CVostaDoc::CVostaDoc() { Reset(); }

void CVostaDoc::Reset() {
    std::memset(m_szPort, 0, sizeof m_szPort);
    std::memcpy(m_szPort, "COM1", 4);
    std::memset(m_Screen, ' ', sizeof m_Screen);
    std::memset(historyStore_, ' ', sizeof historyStore_);
    m_History = historyStore_;
    m_bConnected = 0;
    m_nCellWidth = 8;
    m_nCellHeight = 20;
    m_nCursorCol = 0;
    m_nCursorRow = 0;
    m_nRows = 25;
    m_nScrollCol = 0;
    m_nHistoryLine = 0;
    m_bShowHistory = 0;
}

void CVostaDoc::DropOldestHistoryLine() {
    constexpr int kKept = (kHistoryLines - 1) * kColumns;
    // The window's 16281 bytes must stay inside the 32281-byte store, so m_History reaches offset
    // 16000 after 200 slides and the next drop copies 199 lines back to the front.
    if (m_History + kColumns + kHistoryStoreBytes <= historyStore_ + sizeof historyStore_) {
        m_History += kColumns;  // the bytes behind the old window are blanks
    } else {
        std::memmove(historyStore_, m_History + kColumns, kKept);
        m_History = historyStore_;
        std::memset(historyStore_ + kKept, ' ', sizeof historyStore_ - kKept);
    }
    std::memset(HistoryLine(kHistoryLines - 1), ' ', kColumns);
}

}  // namespace vosta
