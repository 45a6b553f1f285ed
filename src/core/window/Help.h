#pragma once
// Help > Contents: the help file of the current language, by its bare name,
// at its contents page.

#include "messages/MessageTable.h"

namespace vosta {

// "VOSTATCPJ.HLP" for Japanese, "VOSTATCPE.HLP" for English.
const char* HelpFileName(Language language);

// The platform's help viewer; it reports a file it cannot find itself.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(const char* fileName) = 0;
};

void OnHelpContents(HelpViewer& viewer, Language language);

}  // namespace vosta
