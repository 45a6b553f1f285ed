#pragma once
// What a window system would give the view in tests: a caret that shows
// nothing, a painter that draws nothing, and one that keeps the rows it is
// given with their indexes.

#include <vector>

#include "view/ViewRendering.h"

namespace vosta::test {

class NoCaret : public CaretDisplay {
public:
    void CreateCaret(int, int) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
};

class NoRows : public RowPainter {
public:
    void DrawRow(int, const DrawnRow&) override {}
};

class RecordingPainter : public RowPainter {
public:
    void DrawRow(int index, const DrawnRow& row) override {
        indexes.push_back(index);
        rows.push_back(row);
    }
    std::vector<int> indexes;
    std::vector<DrawnRow> rows;
};

}  // namespace vosta::test
