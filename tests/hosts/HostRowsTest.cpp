// The list rules of a host dialog's entries and selection, as the list box
// of the platform keeps them: the dialog owns the list and the form only shows it.

#include "hosts/HostRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"

namespace vosta {
namespace {

using Lines = std::vector<std::string>;

// The list A, B, C with the entry at selectedBefore selected, then one step.
struct RowCase {
    const char* label;
    // The row selected before the step, counted from 0; -1 starts the case with no selection.
    int selectedBefore;
    enum class Step { Insert, Delete, Select } step;
    int index;
    // Compared in the Insert cases alone. The Delete and Select rows carry 0 here as a filler that
    // nothing checks.
    int returned;  // what Insert returns
    Lines entriesAfter;
    int selectedAfter;
};

class HostRowsTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(HostRowsTest, KeepTheListBoxRules) {
    const RowCase& k = GetParam();
    HostRows rows;
    // Filling the list relies on the append rule that the first case checks for itself: index -1
    // puts each text behind the last, which gives A, B, C at 0, 1, 2.
    for (const char* text : {"A", "B", "C"}) rows.Insert(-1, text);
    rows.Select(k.selectedBefore);
    switch (k.step) {
        case RowCase::Step::Insert:
            EXPECT_EQ(rows.Insert(k.index, "N"), k.returned);
            break;
        case RowCase::Step::Delete:
            rows.Delete(k.index);
            break;
        case RowCase::Step::Select:
            rows.Select(k.index);
            break;
    }
    // All three checks run after each kind of step, so a refused Insert or a Delete of no entry
    // must also leave the texts, the selection and the count as they were.
    EXPECT_EQ(rows.Entries(), k.entriesAfter);
    EXPECT_EQ(rows.Selected(), k.selectedAfter);
    EXPECT_EQ(rows.Count(), static_cast<int>(k.entriesAfter.size()));
}

using Step = RowCase::Step;

// The selection follows its entry, not its number. With B selected at 1, an insert at 0 or at 1
// pushes B to 2, so 2 is expected; an insert at 2 lands behind B and leaves 1. Deleting A while C
// is selected moves the selection from 2 to 1. The count, here 3, is a valid index for Insert but
// not for Delete or Select.
INSTANTIATE_TEST_SUITE_P(
    Steps, HostRowsTest,
    ::testing::Values(RowCase{"minus_one_appends", 1, Step::Insert, -1, 3, {"A", "B", "C", "N"}, 1},
                      RowCase{"the_count_appends", -1, Step::Insert, 3, 3, {"A", "B", "C", "N"}, -1},
                      RowCase{"past_the_end_is_refused", 1, Step::Insert, 4, -1, {"A", "B", "C"}, 1},
                      RowCase{"below_minus_one_is_refused", 1, Step::Insert, -2, -1, {"A", "B", "C"}, 1},
                      RowCase{"before_the_selection_moves_it_along", 1, Step::Insert, 0, 0, {"N", "A", "B", "C"}, 2},
                      RowCase{"at_the_selection_moves_it_along", 1, Step::Insert, 1, 1, {"A", "N", "B", "C"}, 2},
                      RowCase{"behind_the_selection_keeps_it", 1, Step::Insert, 2, 2, {"A", "B", "N", "C"}, 1},
                      RowCase{"deleting_the_selected_clears_the_selection", 1, Step::Delete, 1, 0, {"A", "C"}, -1},
                      RowCase{"deleting_before_the_selection_moves_it_up", 2, Step::Delete, 0, 0, {"B", "C"}, 1},
                      RowCase{"deleting_behind_the_selection_keeps_it", 0, Step::Delete, 2, 0, {"A", "B"}, 0},
                      RowCase{"deleting_no_entry_does_nothing", 1, Step::Delete, 3, 0, {"A", "B", "C"}, 1},
                      RowCase{"deleting_minus_one_does_nothing", 1, Step::Delete, -1, 0, {"A", "B", "C"}, 1},
                      RowCase{"selecting_past_the_end_selects_nothing", 1, Step::Select, 3, 0, {"A", "B", "C"}, -1},
                      RowCase{"selecting_minus_one_selects_nothing", 1, Step::Select, -1, 0, {"A", "B", "C"}, -1}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

}  // namespace
}  // namespace vosta
