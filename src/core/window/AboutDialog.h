#pragma once
// Help > About: the box with the application icon, the version line and one
// button, in the template of the current language.

#include "messages/MessageTable.h"

namespace vosta {

inline constexpr const char* kVersionLine = "VostaTCP Version VSTTCP00-05";

// The texts of one About template, code page 932.
struct AboutDialogTemplate {
    int id;
    const char* title;
    const char* versionLine;
    const char* ok;
};

// The template of kAboutDialog for the language.
const AboutDialogTemplate& AboutTemplateFor(Language language);

// The platform's modal showing of the box; it returns when the box is closed.
class AboutBox {
public:
    virtual ~AboutBox() = default;
    virtual void RunAbout(const AboutDialogTemplate& box) = 0;
};

void OnAppAbout(AboutBox& box, Language language);

}  // namespace vosta
