#pragma once
// View > History Lines: a small dialog asking for the lines the history
// keeps. The dialog owns the edit's text and whether it is a number the
// history can take; the front end's form shows the texts, reports each edit
// and the buttons, and enables OK as it is told.

#include <optional>
#include <string>

#include "messages/MessageTable.h"

namespace vosta {

// The dialog's texts in code page 932.
struct HistoryLinesTexts {
    const char* title;
    const char* prompt;
    const char* ok;
    const char* cancel;
};

const HistoryLinesTexts& HistoryLinesDialogTexts(Language language);

class HistoryLinesDialog;

// The front end's form.
class HistoryLinesForm {
public:
    virtual ~HistoryLinesForm() = default;
    // Shows the dialog with dialog.Texts() and dialog.Text() in its edit and
    // reports to OnEdited, OnOk and OnCancel until dialog.IsEnded().
    virtual void Run(HistoryLinesDialog& dialog) = 0;
    // OK enabled or not, pushed after every edit.
    virtual void EnableOk(bool enabled) = 0;
};

class HistoryLinesDialog {
public:
    HistoryLinesDialog(HistoryLinesForm& form, int currentLines, Language language);

    const HistoryLinesTexts& Texts() const { return texts_; }
    const std::string& Text() const { return text_; }

    // The edit's text changed; OK is enabled for a decimal number from 1 to
    // 100,000 (blanks around it allowed), disabled for anything else.
    void OnEdited(std::string text);
    // OK takes the number when there is one; Cancel, Escape and the close box end without.
    void OnOk();
    void OnCancel() { ended_ = true; }
    bool IsEnded() const { return ended_; }
    // The number chosen, once ended with OK.
    std::optional<int> Chosen() const { return chosen_; }

    // Shows the form and returns the number chosen, or nullopt when cancelled.
    std::optional<int> Run();

    // The text as a number of lines, or nullopt.
    static std::optional<int> Parse(const std::string& text);

private:
    HistoryLinesForm& form_;
    const HistoryLinesTexts& texts_;
    std::string text_;
    std::optional<int> chosen_;
    bool ended_ = false;
};

}  // namespace vosta
