#pragma once
// The find bar under the terminal view: a text field, Previous and Next, a
// "Match case" box, a line that says when nothing was found, and a close
// button. It shows the state the core pushes and reports each edit, tick and
// press to the core; the text typed goes to the core as code page 932 bytes.
// Escape anywhere in the bar closes it, Enter in the field finds the next
// match and Shift+Enter the previous one; none of these keys reaches the
// controller.

#include <QToolBar>

#include "window/FindBar.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vosta::qt {

class FindBarWidget : public QToolBar {
public:
    explicit FindBarWidget(QWidget* parent);

    // The core's bar; set before the first report.
    void SetFindBar(FindBar* find) { find_ = find; }
    // What the core pushed; focusField puts the typing into the field.
    void Show(const FindBarState& state, bool focusField);

    QLineEdit* Field() const { return field_; }
    QCheckBox* MatchCaseBox() const { return matchCase_; }
    QToolButton* NextButton() const { return next_; }
    QToolButton* PreviousButton() const { return previous_; }
    QToolButton* CloseButton() const { return close_; }
    QLabel* NotFoundLabel() const { return notFound_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FindBar* find_ = nullptr;
    QLabel* label_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QLabel* notFound_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace vosta::qt
