/*
 * Runs the dialog for the number of history lines. The form reports edits and buttons; Parse alone
 * decides both whether OK is enabled and which number is taken, so the two cannot disagree.
 */
#include "window/HistoryLinesDialog.h"

#include <utility>

#include "ini/SettingsKeys.h"
#include "messages/MessageTable.h"

namespace vosta {

const HistoryLinesTexts& HistoryLinesDialogTexts(Language language) {
    // Static, because the dialog keeps a reference to the texts.
    static const HistoryLinesTexts kEnglish{"History Lines", "Lines the history keeps (1 - 100000):", "OK", "Cancel"};
    static const HistoryLinesTexts kJapanese{
        "\x97\x9a\x97\xf0\x82\xcc\x8d\x73\x90\x94",                                // 履歴の行数
        "\x97\x9a\x97\xf0\x82\xc9\x8e\x63\x82\xb7\x8d\x73\x90\x94 (1 - 100000):",  // 履歴に残す行数 (1 - 100000):
        "OK",
        "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b",  // キャンセル
    };
    return language == Language::Japanese ? kJapanese : kEnglish;
}

HistoryLinesDialog::HistoryLinesDialog(HistoryLinesForm& form, int currentLines, Language language)
    : form_(form), texts_(HistoryLinesDialogTexts(language)), text_(std::to_string(currentLines)) {}

// Trims outer blanks, then takes digits alone: " 250 " gives 250 and "007" gives 7, while "1 2",
// "-5" and an empty text give nullopt.
std::optional<int> HistoryLinesDialog::Parse(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    long long value = 0;
    for (size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so a very long number is refused before it can overflow.
        if (value > kHistoryLinesMaximum) return std::nullopt;
    }
    if (value < kHistoryLinesMinimum) return std::nullopt;
    return static_cast<int>(value);
}

void HistoryLinesDialog::OnEdited(std::string text) {
    text_ = std::move(text);
    form_.EnableOk(Parse(text_).has_value());
}

void HistoryLinesDialog::OnOk() {
    // A text that is no valid number clears the choice and leaves the dialog open.
    chosen_ = Parse(text_);
    if (chosen_) ended_ = true;  // a disabled OK reached by Enter does nothing
}

std::optional<int> HistoryLinesDialog::Run() {
    // Sets OK for the initial text, before the first edit is reported.
    form_.EnableOk(Parse(text_).has_value());
    form_.Run(*this);
    return ended_ ? chosen_ : std::nullopt;
}

}  // namespace vosta
