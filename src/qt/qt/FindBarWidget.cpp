/*
 * Carries state both ways between the find bar's widgets and the core's FindBar. Edits, ticks and
 * presses go out through signal handlers, which do nothing until a core object is set; typed text
 * is turned into code page 932 bytes on the way. State comes back through Show, which fills the
 * captions, field and box with their signals blocked, so that the core does not hear its own
 * changes as the operator's.
 */
#include "qt/FindBarWidget.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

QToolButton* Button(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Tab reaches the button but a click does not focus it, so the typing stays in the field.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

FindBarWidget::FindBarWidget(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("findBar"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);  // no menu that hides the bar behind the core's back
    label_ = new QLabel(this);
    field_ = new QLineEdit(this);
    field_->setClearButtonEnabled(false);
    field_->setMinimumWidth(200);
    previous_ = Button(this);
    next_ = Button(this);
    matchCase_ = new QCheckBox(this);
    matchCase_->setFocusPolicy(Qt::TabFocus);
    notFound_ = new QLabel(this);
    notFound_->setTextFormat(Qt::PlainText);
    close_ = Button(this);
    auto* spacer = new QWidget(this);
    // Takes the spare width and so pushes the close button to the far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(label_);
    addWidget(field_);
    addWidget(previous_);
    addWidget(next_);
    addWidget(matchCase_);
    addWidget(notFound_);
    addWidget(spacer);
    addWidget(close_);

    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!find_) return;
        const std::optional<std::string> bytes = ToCodePage932(text);
        // Text that cannot be converted goes as empty bytes with false, which tells it apart from
        // a field the operator has cleared (empty bytes with true).
        find_->OnTextEdited(bytes.value_or(std::string()), bytes.has_value());
    });
    QObject::connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (!find_) return;
        // returnPressed brings no key event, so Shift is read from the application's keyboard
        // state.
        if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)) {
            find_->Previous();
        } else {
            find_->Next();
        }
    });
    QObject::connect(matchCase_, &QCheckBox::toggled, this, [this](bool on) {
        if (find_) find_->OnMatchCaseChanged(on);
    });
    QObject::connect(next_, &QToolButton::clicked, this, [this] {
        if (find_) find_->Next();
    });
    QObject::connect(previous_, &QToolButton::clicked, this, [this] {
        if (find_) find_->Previous();
    });
    QObject::connect(close_, &QToolButton::clicked, this, [this] {
        if (find_) find_->Close();
    });
    hide();
}

void FindBarWidget::Show(const FindBarState& state, bool focusField) {
    label_->setText(FromCodePage932(state.label));
    previous_->setText(FromCodePage932(state.previous));
    next_->setText(FromCodePage932(state.next));
    matchCase_->setText(FromCodePage932(state.matchCaseCaption));
    close_->setText(FromCodePage932(state.close));
    notFound_->setText(state.notFound ? FromCodePage932(state.notFoundText) : QString());
    // The field keeps what the operator typed, a character without a code
    // page 932 form included, while it stands for the core's text.
    const std::optional<std::string> shownBytes = ToCodePage932(field_->text());
    // Setting the text also moves the cursor to the end, so a field whose bytes already match is
    // left alone; otherwise editing in the middle would be disturbed by each push.
    if (shownBytes && *shownBytes != state.text) {
        const QSignalBlocker quiet(field_);
        field_->setText(FromCodePage932(state.text));
    }
    {
        // toggled fires for setChecked as well as for a click, so it has to be silenced here.
        const QSignalBlocker quiet(matchCase_);
        matchCase_->setChecked(state.matchCase);
    }
    setVisible(state.shown);
    if (state.shown && focusField) {
        field_->setFocus(Qt::ShortcutFocusReason);
        // With the old text selected, the next typing replaces it.
        field_->selectAll();
    }
}

void FindBarWidget::keyPressEvent(QKeyEvent* event) {
    // The field, the buttons and the box leave Escape to the bar.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (find_) find_->Close();
        // Accepted even when no core object is set, so that Escape does not travel on to the
        // parent widget.
        event->accept();
        return;
    }
    QToolBar::keyPressEvent(event);
}

}  // namespace vosta::qt
