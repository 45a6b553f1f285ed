#pragma once
// The save-file dialog of File > Open Log File and of the document's Save as
// a QFileDialog: the title, the initial name, the filters and the question
// before an existing file as the core asks for them. Qt's own dialog, not
// the desktop's, so that it behaves alike everywhere and asks nothing more;
// a name in a folder that does not exist is refused there and then.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "files/SaveFileDialog.h"

namespace vosta::qt {

// "*.log|*.log|*.*|*.*||": pairs of shown text and pattern, as name filters.
// A text that is its own pattern is shown as just that.
QStringList NameFilters(const char* filter);

class QtSaveFileDialog : public SaveFileDialog {
public:
    bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) override;
    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

}  // namespace vosta::qt
