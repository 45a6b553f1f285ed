/*
 * Keeps the find bar's state, runs the search through the rendering's TextFind and sends the whole
 * state to the display after each change. Edits and the case choice set a new pattern and step
 * backward; Next and Previous step with the pattern already set. Each path ends in a push to the
 * bar and a repaint of the view, so bar and marks change together.
 */
#include "window/FindBar.h"

#include "messages/MessageTable.h"

namespace vosta {

namespace {

struct FindBarCaptions {
    const char* label;
    const char* next;
    const char* previous;
    const char* matchCase;
    const char* close;
    const char* notFound;
};

const FindBarCaptions kEnglishCaptions{"Find:", "Next", "Previous", "Match case", "Close", "Not found"};
// Decoded: 検索: / 次へ / 前へ / 大文字と小文字を区別 / 閉じる / 見つかりません
const FindBarCaptions kJapaneseCaptions{
    "\x8c\x9f\x8d\xf5:",        "\x8e\x9f\x82\xd6",
    "\x91\x4f\x82\xd6",         "\x91\xe5\x95\xb6\x8e\x9a\x82\xc6\x8f\xac\x95\xb6\x8e\x9a\x82\xf0\x8b\xe6\x95\xca",
    "\x95\xc2\x82\xb6\x82\xe9", "\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1"};

}  // namespace

void FindBar::Open() {
    rendering_.Find().SetShown(true);
    Push(true);
    view_.InvalidateView(false);
}

// The text stays, so a later F3 finds it again; the not-found notice is cleared so that the bar
// does not reopen with an old one.
void FindBar::Close() {
    rendering_.Find().SetShown(false);
    state_.notFound = false;
    Push(false);
    view_.InvalidateView(false);
}

void FindBar::OnTextEdited(const std::string& bytes, bool representable) {
    state_.text = bytes;
    representable_ = representable;
    Search(false);
}

void FindBar::OnMatchCaseChanged(bool matchCase) {
    state_.matchCase = matchCase;
    Search(false);
}

void FindBar::Search(bool forward) {
    // A text that cannot be in the grid is sought as nothing: no match.
    rendering_.Find().SetPattern({representable_ ? state_.text : std::string(), state_.matchCase});
    Step(forward);
}

void FindBar::Step(bool forward) {
    TextFind& find = rendering_.Find();
    // An empty text that is not representable goes on to the search instead: the operator did type
    // something, and the bar then reports it as not found.
    if (state_.text.empty() && representable_) {
        // Nothing to look for yet: the bar shows for the text.
        state_.notFound = false;
        if (!find.Shown()) {
            Open();
        } else {
            Push(false);
            view_.InvalidateView(false);
        }
        return;
    }
    // Stepping after Close brings the bar and its marks back.
    find.SetShown(true);
    const std::optional<FoundText> found = find.Step(forward);
    state_.notFound = !found;
    if (found) rendering_.ShowFound(*found);
    Push(false);
    view_.InvalidateView(false);
}

// Shown is read back from the TextFind, so SetShown has to come before the push.
void FindBar::Push(bool focusField) {
    const FindBarCaptions& captions = language_ == Language::English ? kEnglishCaptions : kJapaneseCaptions;
    state_.shown = rendering_.Find().Shown();
    state_.label = captions.label;
    state_.next = captions.next;
    state_.previous = captions.previous;
    state_.matchCaseCaption = captions.matchCase;
    state_.close = captions.close;
    state_.notFoundText = captions.notFound;
    display_.ShowFindBar(state_, focusField);
}

}  // namespace vosta
