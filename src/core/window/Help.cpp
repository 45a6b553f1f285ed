#include "window/Help.h"

#include "messages/MessageTable.h"

namespace vosta {

const char* HelpFileName(int language) { return language == kLanguageJapanese ? "VOSTATCPJ.HLP" : "VOSTATCPE.HLP"; }

void OnHelpContents(HelpViewer& viewer, int language) { viewer.ShowContents(HelpFileName(language)); }

}  // namespace vosta
