/*
 * Sets the document's starting state, both at construction and on a later Reset.
 */
#include "terminal/VostaDoc.h"

#include <cstring>

namespace vosta {

CVostaDoc::CVostaDoc() { Reset(); }

void CVostaDoc::Reset() {
    std::memset(m_szPort, 0, sizeof m_szPort);
    // Copies no terminator: the zeros set just before end the text.
    std::memcpy(m_szPort, "COM1", 4);
    std::memset(m_Screen, ' ', sizeof m_Screen);
    std::memset(m_History, ' ', sizeof m_History);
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

}  // namespace vosta
