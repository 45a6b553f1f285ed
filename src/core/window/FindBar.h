#pragma once
// The find bar as the core runs it: View > Find opens it, F3 and Shift+F3
// (and the bar's buttons, Enter and Shift+Enter in its field) step to the
// next and the previous match, Escape and its close button hide it. The text
// and the choice of case are the core's (the bar reports each edit); every
// step scrolls the view to the match and the marks follow on the next paint.
// The bar is told all it shows; it is never asked. Case matches unless the
// operator unticks "Match case".

#include <string>

#include "messages/MessageTable.h"
#include "terminal/WindowServices.h"
#include "view/ViewRendering.h"

namespace vosta {

// What the find bar shows, its captions in the language, code page 932.
struct FindBarState {
    bool shown = false;
    std::string text;  // the field's text as the core holds it
    bool matchCase = true;
    bool notFound = false;  // the last step found nothing
    std::string label, next, previous, matchCaseCaption, close, notFoundText;
};

// The front end's bar; focusField: the operator types into it now.
class FindBarDisplay {
public:
    virtual ~FindBarDisplay() = default;
    virtual void ShowFindBar(const FindBarState& state, bool focusField) = 0;
};

class FindBar {
public:
    FindBar(ViewRendering& rendering, WindowServices& view, FindBarDisplay& display, const Language& language)
        : rendering_(rendering), view_(view), display_(display), language_(language) {}

    // View > Find: the bar shows with its field to type into.
    void Open();
    // Escape in the bar, its close button: the marks go with it.
    void Close();
    // The field's text changed: representable is false when a character has
    // no code page 932 form, and then nothing matches. The match nearest the
    // end of the text (the newest output) becomes the current one.
    void OnTextEdited(const std::string& bytes, bool representable);
    void OnMatchCaseChanged(bool matchCase);
    // F3, Shift+F3 and the bar's buttons; with no text yet they open the bar.
    void Next() { Step(true); }
    void Previous() { Step(false); }

    bool Shown() const { return rendering_.Find().Shown(); }
    const FindBarState& State() const { return state_; }

private:
    void Step(bool forward);
    void Search(bool forward);
    void Push(bool focusField);

    ViewRendering& rendering_;
    WindowServices& view_;
    FindBarDisplay& display_;
    const Language& language_;  // the messages' current language, fixed for the run
    FindBarState state_;
    bool representable_ = true;
};

}  // namespace vosta
