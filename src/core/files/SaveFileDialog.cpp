/*
 * Wraps the dialog between reading and restoring the working directory.
 */
#include "files/SaveFileDialog.h"

#include <optional>

namespace vosta {

bool ChooseFileToSave(SaveFileDialog& dialog, const SaveFileDialogOptions& options, Directories& directories,
                      std::string& chosenPath) {
    const std::optional<std::string> before = directories.CurrentWorkingDirectory();
    const bool chosen = dialog.Run(options, chosenPath);
    // When the directory could not be read beforehand, there is nothing to go back to and it stays
    // as the dialog left it.
    if (before) directories.ChangeWorkingDirectory(*before);
    return chosen;
}

}  // namespace vosta
