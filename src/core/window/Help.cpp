#include "window/Help.h"

#include "app/ProgramFiles.h"
#include "messages/MessageTable.h"

namespace vosta {

const char* HelpFileName(int language) { return kHelpFileNames[language == kLanguageJapanese ? 0 : 1]; }

void OnHelpContents(HelpViewer& viewer, int language) { viewer.ShowContents(HelpFileName(language)); }

}  // namespace vosta
