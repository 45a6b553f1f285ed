#pragma once
// The platform's save-file dialog as the log file and the document's Save
// ask for a file with it.

#include <string>

#include "os/Directories.h"

namespace vosta {

// What the save-file dialog is asked to show; the defaults are the log file's.
struct SaveFileDialogOptions {
    const char* initialName = "*.log";
    const char* defaultExtension = nullptr;  // none
    // Pairs of shown text and pattern, "|"-separated, ending in "||".
    const char* filter = "*.log|*.log|*.*|*.*||";
    bool hideReadOnly = true;
    bool pathMustExist = true;
    bool overwritePrompt = false;  // an existing file is emptied without a question
    const char* title = "";        // the log file's is the text of code 20
};

// The platform's save-file dialog. The front end shows it; tests script it.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    // The chosen path, or false when the operator cancelled.
    virtual bool Run(const SaveFileDialogOptions& options, std::string& chosenPath) = 0;
};

// Runs the dialog and then puts back the working directory it found, which
// the operator's browsing may have changed: the settings file, the title and
// transfers without a folder of their own go on using it, also after a
// cancelled dialog.
bool ChooseFileToSave(SaveFileDialog& dialog, const SaveFileDialogOptions& options, Directories& directories,
                      std::string& chosenPath);

}  // namespace vosta
