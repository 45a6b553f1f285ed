/*
 * Keeps one fixed template per language, both with the same version line, and hands the matching
 * one to the platform's modal box. A language other than Japanese gets the English template.
 */
#include "window/AboutDialog.h"

#include "messages/DialogTemplates.h"

namespace vosta {

namespace {

const AboutDialogTemplate kJapanese{
    kAboutDialog.japanese,
    "Vosta \x82\xcc\x83o\x81[\x83W\x83\x87\x83\x93\x8f\xee\x95\xf1",  // Vosta のバージョン情報
    kVersionLine, "\x97\xb9\x89\xf0"};                                // 了解
const AboutDialogTemplate kEnglish{kAboutDialog.english, "Vosta Version", kVersionLine, "OK"};

}  // namespace

const AboutDialogTemplate& AboutTemplateFor(Language language) {
    return language == Language::Japanese ? kJapanese : kEnglish;
}

void OnAppAbout(AboutBox& box, Language language) { box.RunAbout(AboutTemplateFor(language)); }

}  // namespace vosta
