/*
 * Provides the on-screen controls for both host dialogs, while the dialog objects hold the logic.
 * Run builds a form from the dialog's template, lets the dialog fill it through OnInitDialog, and
 * only then shows it modally. User changes go to the dialog through signals, and the dialog
 * answers through the Show and Limit methods. Whether the form may close is also the dialog's
 * decision, taken in done().
 */
#include "qt/HostDialogForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValidator>

#include "hosts/HostListDialog.h"
#include "hosts/SelConnectDialog.h"
#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

// What the operator may type into an edit: text that code page 932 can hold,
// at most limit bytes of it once a limit is set (the settings file and the
// slots count bytes). Text the dialog sets is not cut: a longer value from
// the settings file is shown whole, and the operator can only shorten it.
class CodePage932Limit : public QValidator {
public:
    explicit CodePage932Limit(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    void SetLimit(int bytes) { limit_ = bytes; }
    State validate(QString& input, int&) const override {
        // The limit counts encoded bytes, not characters: with a limit of 8, four double-byte
        // characters fit and a fifth does not. A limit of 0 or less means none.
        const std::optional<std::string> bytes = ToCodePage932(input);
        if (!bytes) return Invalid;
        if (limit_ <= 0 || static_cast<int>(bytes->size()) <= limit_) return Acceptable;
        const size_t before = ToCodePage932(edit_->text()).value_or(std::string()).size();
        return bytes->size() < before ? Intermediate : Invalid;
    }

private:
    QLineEdit* edit_;
    int limit_ = 0;
};

QLineEdit* NewEdit(QWidget* parent, const char* objectName) {
    auto* edit = new QLineEdit(parent);  // one line, scrolls horizontally
    edit->setObjectName(QLatin1String(objectName));
    edit->setValidator(new CodePage932Limit(edit));
    return edit;
}

void Limit(QLineEdit* edit, int bytes) {
    // The cast relies on the edit coming from NewEdit, which installs this validator; with any
    // other edit it would be undefined behaviour. validator() returns a const pointer, hence the
    // const_cast.
    static_cast<CodePage932Limit*>(const_cast<QValidator*>(edit->validator()))->SetLimit(bytes);
}

std::string EditText(const QLineEdit* edit) { return ToCodePage932(edit->text()).value_or(std::string()); }

}  // namespace

HostDialogForm::HostDialogForm(const HostDialogTemplate& texts, HostDialog& dialog, HostListDialog* editor,
                               QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setWindowTitle(FromCodePage932(texts.title));
    setObjectName(QStringLiteral("HostDialog%1").arg(texts.id));
    auto* grid = new QGridLayout(this);
    address_ = NewEdit(this, "address");
    name_ = NewEdit(this, "name");
    list_ = new QListWidget(this);  // unsorted: the order of the slots and of the edits
    list_->setObjectName(QStringLiteral("hosts"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    auto* addressLabel = new QLabel(FromCodePage932(texts.addressLabel), this);
    auto* nameLabel = new QLabel(FromCodePage932(texts.nameLabel), this);
    addressLabel->setBuddy(address_);
    nameLabel->setBuddy(name_);
    grid->addWidget(addressLabel, 0, 0);
    grid->addWidget(address_, 1, 0);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(name_, 3, 0);
    grid->addWidget(list_, 4, 0);

    // Must exist before the first AddButton call, which appends to it; the order of those calls is
    // the order of the buttons from top to bottom.
    buttons_ = new QVBoxLayout;
    grid->addLayout(buttons_, 0, 1, 5, 1);
    // The lambdas hold the bare editor pointer, so the editor must outlive the form.
    if (editor) {
        QObject::connect(AddButton(texts.add, "add"), &QPushButton::clicked, this, [editor] { editor->OnAdd(); });
        QObject::connect(AddButton(texts.insert, "insert"), &QPushButton::clicked, this,
                         [editor] { editor->OnInsert(); });
        QObject::connect(AddButton(texts.edit, "edit"), &QPushButton::clicked, this, [editor] { editor->OnEdit(); });
        QObject::connect(AddButton(texts.remove, "delete"), &QPushButton::clicked, this,
                         [editor] { editor->OnDelete(); });
        buttons_->addSpacing(12);
    }
    QPushButton* ok = AddButton(texts.ok, "ok");
    ok->setDefault(true);
    // accept and reject both go through the virtual done(), so the buttons, Escape and the close
    // box all meet the same check there.
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(AddButton(texts.cancel, "cancel"), &QPushButton::clicked, this, &QDialog::reject);
    buttons_->addStretch();

    // The operator's changes, and the form's own: the dialog ignores the
    // selection changes it makes itself.
    QObject::connect(list_, &QListWidget::itemSelectionChanged, this,
                     [this] { dialog_.OnSelChangeHostList(SelectedRow()); });
    // textChanged also fires for text set by the program, which is why Show blocks the edit's
    // signals and reports the text itself.
    QObject::connect(address_, &QLineEdit::textChanged, this, [this] { dialog_.OnAddressEdited(EditText(address_)); });
    QObject::connect(name_, &QLineEdit::textChanged, this, [this] { dialog_.OnNameEdited(EditText(name_)); });
}

QPushButton* HostDialogForm::AddButton(const char* text, const char* objectName) {
    auto* button = new QPushButton(FromCodePage932(text), this);
    button->setObjectName(QLatin1String(objectName));
    buttons_->addWidget(button);
    return button;
}

// The result only selects which handler runs. If the dialog has not ended afterwards, for example
// because OnOK refused the input, the base class is not called and the form stays open. When it
// has ended, the dialog's own outcome becomes the result, whichever button was pressed.
void HostDialogForm::done(int result) {
    if (result == QDialog::Accepted) {
        dialog_.OnOK();
    } else {
        dialog_.OnCancel();
    }
    if (dialog_.IsEnded()) QDialog::done(dialog_.EndedWithOk() ? QDialog::Accepted : QDialog::Rejected);
}

int HostDialogForm::SelectedRow() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

// Finds the entries that match at the start and at the end, then removes and inserts only what
// lies between. From A, B, C to A, X, B, C, one matches at the start and two at the end, so
// nothing is removed and X goes in at row 1. Entries are compared by the bytes stored with them,
// not by the converted text.
void HostDialogForm::ShowRows(const std::vector<std::string>& rows, int selected) {
    // Only the entries that changed are replaced, so the list keeps its
    // scroll position as the operator's Add, Insert, Edit and Delete go on.
    auto shown = [this](int row) { return list_->item(row)->data(Qt::UserRole).toByteArray().toStdString(); };
    const int count = static_cast<int>(rows.size());
    int same = 0;
    while (same < count && same < list_->count() && shown(same) == rows[static_cast<size_t>(same)]) ++same;
    int sameAtEnd = 0;
    // Both bounds leave out the entries already matched from the start, so that duplicates are not
    // counted twice: from A, A to A, A, A, two match at the start, none at the end, and one is
    // inserted.
    while (sameAtEnd < count - same && sameAtEnd < list_->count() - same &&
           shown(list_->count() - 1 - sameAtEnd) == rows[static_cast<size_t>(count - 1 - sameAtEnd)]) {
        ++sameAtEnd;
    }
    // Taken before the list is altered, since its count is part of the test. takeItem hands over
    // ownership, so the removed items are deleted here.
    const bool changed = same + sameAtEnd != count || list_->count() != count;
    while (list_->count() > same + sameAtEnd) delete list_->takeItem(same);
    // Going upwards, each entry is inserted at its final row, in front of the matching end.
    for (int row = same; row < count - sameAtEnd; ++row) {
        const std::string& text = rows[static_cast<size_t>(row)];
        auto* item = new QListWidgetItem(FromCodePage932(text));
        item->setData(Qt::UserRole, QByteArray::fromStdString(text));  // what the entry shows
        list_->insertItem(row, item);
    }
    // A selected value outside the list, such as -1, means no selection. The row is set only if it
    // differs, so an unchanged selection raises no signal.
    if (selected >= 0 && selected < list_->count()) {
        if (SelectedRow() != selected) list_->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
    } else if (SelectedRow() != -1 || changed) {
        list_->clearSelection();
        // clearSelection leaves the current row in place, so that is dropped separately; NoUpdate
        // keeps this step from touching the selection.
        list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void HostDialogForm::ShowAddress(const std::string& text) { Show(address_, text); }
void HostDialogForm::ShowName(const std::string& text) { Show(name_, text); }

void HostDialogForm::Show(QLineEdit* edit, const std::string& text) {
    {
        // Without the blocker, a changed text would reach the dialog twice, once by textChanged
        // and once by the call below.
        const QSignalBlocker quiet(edit);
        edit->setText(FromCodePage932(text));
    }
    // The text as the edit holds it, also when it holds it unchanged.
    if (edit == address_) {
        dialog_.OnAddressEdited(EditText(edit));
    } else {
        dialog_.OnNameEdited(EditText(edit));
    }
}

// Despite the parameter's name, the value is applied as a number of code page 932 bytes.
void HostDialogForm::LimitAddressText(int characters) { Limit(address_, characters); }
void HostDialogForm::LimitNameText(int characters) { Limit(name_, characters); }

// The same object is passed as dialog and as editor; the second makes the form add the four
// editing buttons.
void QtHostDialogs::RunHostListDialog(HostListDialog& dialog) { Run(dialog, &dialog); }
void QtHostDialogs::RunSelConnectDialog(SelConnectDialog& dialog) { Run(dialog, nullptr); }

void QtHostDialogs::Run(HostDialog& dialog, HostListDialog* editor) {
    const HostDialogTemplate* texts = FindHostDialogTemplate(dialog.TemplateId());
    if (!texts) return;  // no form for the template: counts as Cancel
    HostDialogForm form(*texts, dialog, editor, parent_.data());
    // Comes after the form is complete, since the dialog can call its controls from here, and
    // before exec(), so that the form opens already filled.
    dialog.OnInitDialog(form);
    form.exec();
}

}  // namespace vosta::qt
