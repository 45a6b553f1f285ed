/*
 * Plays operator scripts against the host list editor and checks the rows shown, the edit fields
 * and the settings written. Open passes a script to the runner, which builds fresh fake controls,
 * initialises the dialog and then runs the script; the editor returns when the script does. Within
 * a script the rows and edits can be checked as the dialog pushes them, and after Open the saved
 * keys and the slots of the host list. Settings and host list live in the fixture, so a second
 * Open in the same test starts from what the first one left.
 */
#include "hosts/HostListDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostDialogFakes.h"
#include "support/CaseNames.h"

namespace vosta {
namespace {

using test::FakeHostControls;
using test::MapHostSettings;
using test::ScriptedRunner;
using Lines = std::vector<std::string>;

class HostListEditorTest : public ::testing::Test {
protected:
    // Opens the editor in English with the current host 10.0.0.2, plays the script.
    void Open(ScriptedRunner::EditorScript script, const std::string& currentHost = "10.0.0.2") {
        runner_.editor = std::move(script);
        // Only the record of writes is cleared, so later counts cover this showing alone. The
        // values stay, which lets a second Open load what the first saved.
        settings_.writes.clear();
        RunHostListEditor(hosts_, settings_, currentHost, Language::English, runner_);
    }
    void ThreeHosts() {
        settings_.SetHost(0, "10.0.0.1", "ONE");
        settings_.SetHost(1, "10.0.0.2", "TWO");
        settings_.SetHost(2, "10.0.0.3", "THREE");
    }

    MapHostSettings settings_;
    HostList hosts_;
    ScriptedRunner runner_;
};

TEST_F(HostListEditorTest, EmptyListShowsNothingAndOkWritesAll512KeysEmpty) {
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        EXPECT_TRUE(c.entries.empty());
        EXPECT_EQ(c.selected, -1);
        dialog.OnOK();
    });
    // 256 slots with an address key and a name key each. Unused slots are written as empty texts
    // too.
    ASSERT_EQ(settings_.writes.size(), 512u);
    for (const auto& [key, value] : settings_.writes) EXPECT_EQ(value, "") << key;
}

TEST_F(HostListEditorTest, OpensWithTheCurrentHostSelectedAndInTheEdits) {
    ThreeHosts();
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.2    : TWO", "10.0.0.3    : THREE"}));
        EXPECT_EQ(c.selected, 1);
        EXPECT_EQ(c.address, "10.0.0.2");
        EXPECT_EQ(c.name, "TWO");
        EXPECT_EQ(c.addressLimit, kHostAddressEditLimit);
        EXPECT_EQ(c.nameLimit, kHostNameEditLimit);
        dialog.OnCancel();
    });
    EXPECT_EQ(runner_.templateId, 113);
    EXPECT_TRUE(settings_.writes.empty());
}

TEST_F(HostListEditorTest, EntriesBehindAGapAreAppendedInSlotOrder) {
    settings_.SetHost(0, "10.0.0.1", "ONE");
    settings_.SetHost(4, "10.0.0.5", "FIVE");
    settings_.SetHost(9, "10.0.0.10", "TEN");
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{"10.0.0.1    : ONE", "10.0.0.5    : FIVE", "10.0.0.10    : TEN"}));
        dialog.OnOK();
    });
    // Saving closes the gaps.
    EXPECT_EQ(settings_.values["IPAddress(1)"], "10.0.0.5");
    // Slots 0, 4 and 9 were shown as rows 0, 1 and 2 and are saved under those numbers. Slot 4 has
    // no row any more, so its old address is overwritten with an empty text.
    EXPECT_EQ(settings_.values["IPAddress(2)"], "10.0.0.10");
    EXPECT_EQ(settings_.values["IPAddress(4)"], "");
}

TEST_F(HostListEditorTest, AddAppendsUnderTheFirstFreeIndexAndSpacesInTheNameAreLost) {
    settings_.SetHost(0, "10.0.0.1", "ONE");
    settings_.SetHost(1, "10.0.0.2", "TWO");
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        c.Type("192.168.0.10", "ROBOT A");
        dialog.OnAdd();
        // The row keeps the space while the dialog is open; it is dropped only when OK splits the
        // line into address and name.
        EXPECT_EQ(c.entries.back(), "192.168.0.10    : ROBOT A");
        EXPECT_EQ(c.selected, 1);  // unchanged
        dialog.OnOK();
    });
    EXPECT_EQ(settings_.values["IPAddress(2)"], "192.168.0.10");
    EXPECT_EQ(settings_.values["IPName(2)"], "ROBOTA");
    // This showing loads the saved keys, so the row now appears without the space.
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries.back(), "192.168.0.10    : ROBOTA");
        dialog.OnCancel();
    });
}

TEST_F(HostListEditorTest, AnEntryWithAnEmptyAddressIsListedButGoneAfterSaving) {
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        c.Type("", "NOADDR");
        dialog.OnAdd();
        EXPECT_EQ(c.entries, (Lines{"    : NOADDR"}));
        dialog.OnOK();
    });
    EXPECT_EQ(settings_.values["IPAddress(0)"], "");
    EXPECT_EQ(settings_.values["IPName(0)"], "");  // the line begins with a space
    // A new list has no slots left from the showing above, so slot 0 can only be filled from the
    // saved settings.
    HostList nextStart;
    nextStart.LoadSlots(settings_, "");
    EXPECT_TRUE(nextStart.SlotIsEmpty(0));
}

// One press of a button on the three-host list, with the rows and the selection expected after it.
// The button is a pointer to a member function, so one test body serves Insert, Edit and Delete.
struct ButtonCase {
    const char* label;
    int selectedBefore;  // -1: nothing selected
    void (HostListDialog::*button)();
    Lines entriesAfter;
    int selectedAfter;
};

class HostListButtonTest : public HostListEditorTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(HostListButtonTest, ActsOnTheListAndItsSelection) {
    ThreeHosts();
    const ButtonCase& k = GetParam();
    Open([&k](HostListDialog& dialog, FakeHostControls& c) {
        // The click must come before the typing: selecting an entry copies it into the edits and
        // would replace the typed text.
        c.Click(k.selectedBefore);
        c.Type("10.0.0.9", "NEW");
        (dialog.*k.button)();
        EXPECT_EQ(c.entries, k.entriesAfter);
        EXPECT_EQ(c.selected, k.selectedAfter);
        EXPECT_EQ(c.address, "10.0.0.9");  // the edits keep their text
        dialog.OnCancel();
    });
}

// Rows as the dialog formats them. The first three must match the hosts set by ThreeHosts, and
// kNew the text typed in the button test.
const std::string kOne = "10.0.0.1    : ONE", kTwo = "10.0.0.2    : TWO", kThree = "10.0.0.3    : THREE",
                  kNew = "10.0.0.9    : NEW";

// The selection stays at its index while the rows move. Insert at 2 puts NEW there and pushes
// THREE to 3; Delete at 1 leaves 1 selected, which is now THREE. Delete at 2 leaves two rows, so
// index 2 no longer exists and the selection becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Buttons, HostListButtonTest,
    ::testing::Values(
        ButtonCase{"insert_before_third", 2, &HostListDialog::OnInsert, {kOne, kTwo, kNew, kThree}, 2},
        ButtonCase{"insert_without_selection_appends", -1, &HostListDialog::OnInsert, {kOne, kTwo, kThree, kNew}, -1},
        ButtonCase{"edit_replaces_in_place", 0, &HostListDialog::OnEdit, {kNew, kTwo, kThree}, 0},
        ButtonCase{"edit_last", 2, &HostListDialog::OnEdit, {kOne, kTwo, kNew}, 2},
        ButtonCase{"edit_without_selection_appends", -1, &HostListDialog::OnEdit, {kOne, kTwo, kThree, kNew}, -1},
        ButtonCase{"delete_selects_the_next", 1, &HostListDialog::OnDelete, {kOne, kThree}, 1},
        ButtonCase{"delete_last_leaves_no_selection", 2, &HostListDialog::OnDelete, {kOne, kTwo}, -1},
        ButtonCase{"delete_without_selection_does_nothing", -1, &HostListDialog::OnDelete, {kOne, kTwo, kThree}, -1}),
    [](const auto& info) { return test::CaseName(info.index, info.param.label); });

TEST_F(HostListEditorTest, SelectingAnEntryFillsTheEditsWithoutFillingTheListAgain) {
    ThreeHosts();
    Open([this](HostListDialog& dialog, FakeHostControls& c) {
        c.Click(2);
        EXPECT_EQ(c.address, "10.0.0.3");
        EXPECT_EQ(c.name, "THREE");
        EXPECT_EQ(c.entries.size(), 3u);
        // The click is also recorded in the host list itself, before OK is pressed.
        EXPECT_EQ(hosts_.selectedHostIndex, 2);
        c.Type("10.0.0.33", "THIRD");
        dialog.OnEdit();
        dialog.OnOK();
        EXPECT_EQ(c.entries.size(), 3u);
    });
    EXPECT_EQ(settings_.values["IPAddress(2)"], "10.0.0.33");
    // OK updates the slot in memory as well as the settings, so the list is current without
    // loading it again.
    EXPECT_STREQ(hosts_.Slot(2), "10.0.0.33    : THIRD");
}

// The list box reports the selection changes the dialog makes itself (the
// fake form does so too): they are no operator's choice and take over no entry.
TEST_F(HostListEditorTest, TheDialogsOwnSelectionChangesTakeOverNoEntry) {
    ThreeHosts();
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        c.Click(1);
        c.Type("10.0.0.9", "NEW");
        dialog.OnDelete();  // the list box selects the entry now second and reports it
        EXPECT_EQ(c.entries, (Lines{kOne, kThree}));
        EXPECT_EQ(c.selected, 1);
        EXPECT_EQ(c.address, "10.0.0.9");
        EXPECT_EQ(dialog.Address(), "10.0.0.9");
        EXPECT_EQ(dialog.Name(), "NEW");
        dialog.OnEdit();
        // Edit replaces the row that is selected now, THREE at index 1, with the text kept in the
        // fields.
        EXPECT_EQ(c.entries, (Lines{kOne, kNew}));
        dialog.OnCancel();
    });
}

// Taking the selection away (a click beside the entries, Ctrl and a click)
// leaves the fields; the buttons then act as without a selection.
TEST_F(HostListEditorTest, NoSelectionLeavesTheFieldsAndInsertAppends) {
    ThreeHosts();
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        c.Click(-1);
        EXPECT_EQ(c.address, "10.0.0.2");
        EXPECT_EQ(dialog.Address(), "10.0.0.2");
        dialog.OnInsert();
        // The fields still hold TWO from the opening, so Insert without a selection adds a second
        // copy of it at the end.
        EXPECT_EQ(c.entries, (Lines{kOne, kTwo, kThree, kTwo}));
        EXPECT_EQ(c.selected, -1);
        dialog.OnCancel();
    });
}

TEST_F(HostListEditorTest, A300EntryListIsSavedAsItsFirst256) {
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        for (int i = 0; i < 300; ++i) {
            c.Type("10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256), "H" + std::to_string(i));
            dialog.OnAdd();
        }
        dialog.OnOK();
    });
    ASSERT_EQ(settings_.writes.size(), 512u);
    // Slot 255 holds the last entry that is saved; the 44 entries from 256 on have no slot.
    EXPECT_EQ(settings_.values["IPAddress(255)"], "10.1.0.255");
    EXPECT_EQ(settings_.values["IPName(255)"], "H255");
    EXPECT_STREQ(hosts_.Slot(0), "10.1.0.0    : H0");
}

TEST_F(HostListEditorTest, CancelWritesNothingAndTheSlotsKeepWhatWasLoaded) {
    ThreeHosts();
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        c.Click(0);
        dialog.OnDelete();
        // The dialog works on rows of its own, so deletions that are then cancelled do not reach
        // the slots checked below.
        dialog.OnDelete();
        dialog.OnCancel();
    });
    EXPECT_TRUE(settings_.writes.empty());
    EXPECT_STREQ(hosts_.Slot(0), kOne.c_str());
    EXPECT_STREQ(hosts_.Slot(2), kThree.c_str());
    // The next showing fills its list once more, once.
    Open([](HostListDialog& dialog, FakeHostControls& c) {
        EXPECT_EQ(c.entries, (Lines{kOne, kTwo, kThree}));
        // The runner starts each showing with new controls, so the count begins at zero and 1
        // means a single fill.
        EXPECT_EQ(c.rowPushes, 1);
        dialog.OnCancel();
    });
}

TEST_F(HostListEditorTest, AFormThatCannotBeShownSavesNothing) {
    ThreeHosts();
    // Neither OnOK nor OnCancel is called, and a dialog that ends this way must count as not
    // confirmed.
    Open([](HostListDialog&, FakeHostControls&) {});  // returns without ending the dialog
    EXPECT_TRUE(settings_.writes.empty());
}

TEST_F(HostListEditorTest, JapaneseUsesTemplate112) {
    runner_.editor = [](HostListDialog& dialog, FakeHostControls&) { dialog.OnCancel(); };
    // Called directly because Open always asks for English.
    RunHostListEditor(hosts_, settings_, "", Language::Japanese, runner_);
    EXPECT_EQ(runner_.templateId, 112);
    const HostDialogTemplate* japanese = FindHostDialogTemplate(112);
    ASSERT_NE(japanese, nullptr);
    EXPECT_STREQ(japanese->title, "\x92\xca\x90M\x82\xcc\x90\xdd\x92\xe8");  // 通信の設定
    EXPECT_STREQ(FindHostDialogTemplate(113)->title, "Option");
}

}  // namespace
}  // namespace vosta
