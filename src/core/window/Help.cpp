/*
 * Picks the help file name by language, index 0 for Japanese and 1 otherwise, and passes it to the
 * viewer.
 */
#include "window/Help.h"

#include "app/ProgramFiles.h"
#include "messages/MessageTable.h"

namespace vosta {

const char* HelpFileName(Language language) { return kHelpFileNames[language == Language::Japanese ? 0 : 1]; }

void OnHelpContents(HelpViewer& viewer, Language language) { viewer.ShowContents(HelpFileName(language)); }

}  // namespace vosta
