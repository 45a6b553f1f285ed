#include "qt/QtSaveFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

QStringList NameFilters(const char* filter) {
    const QStringList parts = QString::fromLatin1(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;  // the "||" at the end
        filters << (parts[i] == parts[i + 1] ? parts[i] : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
    }
    return filters;
}

namespace {

// Qt's dialog takes a typed name in a folder that does not exist; the
// chosen folder must exist, so the dialog says so and stays open.
class ExistingFolderFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo file(chosen.first());
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct "
                                                     "directory name was given.")
                                         .arg(QDir::toNativeSeparators(file.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

bool QtSaveFileDialog::Run(const SaveFileDialogOptions& options, std::string& chosenPath) {
    ExistingFolderFileDialog dialog(parent_.data(), FromCodePage932(options.title));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QFileDialog::Options flags = QFileDialog::DontUseNativeDialog;
    if (!options.overwritePrompt) flags |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(flags);
    dialog.setNameFilters(NameFilters(options.filter));
    if (options.defaultExtension) dialog.setDefaultSuffix(QString::fromLatin1(options.defaultExtension));
    dialog.selectFile(QString::fromLatin1(options.initialName));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        const QFileInfo chosen(dialog.selectedFiles().first());
        if (!chosen.fileName().contains(QLatin1Char('*')) && !chosen.fileName().contains(QLatin1Char('?'))) {
            chosenPath = QFile::encodeName(chosen.filePath()).toStdString();  // a path of this system
            break;
        }
        // A pattern such as the initial "*.log" names no file: it lists the
        // folder's files that match, and the dialog asks again.
        QStringList filters = NameFilters(options.filter);
        if (!filters.contains(chosen.fileName())) filters.prepend(chosen.fileName());
        dialog.setDirectory(chosen.absolutePath());
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(chosen.fileName());
        dialog.selectFile(chosen.fileName());
    }
    return true;
}

}  // namespace vosta::qt
