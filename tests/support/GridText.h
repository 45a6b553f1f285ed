#pragma once
// The document's rows as the tests compare them: every row of a store in
// order, read through the document's accessors whatever the rings' turn.

#include <string>

#include "terminal/TerminalDocument.h"

namespace vosta::test {

inline std::string ScreenBytes(const TerminalDocument& doc) {
    std::string text;
    for (int row = 0; row < kScreenRows; ++row)
        text.append(reinterpret_cast<const char*>(doc.ScreenRow(row)), kColumns);
    return text;
}

inline std::string HistoryBytes(const TerminalDocument& doc) {
    std::string text;
    for (int line = 0; line < doc.HistoryLines(); ++line)
        text.append(reinterpret_cast<const char*>(doc.HistoryLine(line)), kColumns);
    return text;
}

}  // namespace vosta::test
