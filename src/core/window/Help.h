#pragma once
// Help > Contents: the help file of the current language, by its bare name,
// at its contents page.

namespace vosta {

// "VOSTATCPJ.HLP" for Japanese (0), "VOSTATCPE.HLP" for English.
const char* HelpFileName(int language);

// The platform's help viewer; it reports a file it cannot find itself.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(const char* fileName) = 0;
};

void OnHelpContents(HelpViewer& viewer, int language);

}  // namespace vosta
