#pragma once
// The dialog templates the program shows, each a pair: the Japanese template
// and the English one, chosen by the current language. The front end builds
// its form for a template id.

#include "messages/MessageTable.h"

namespace vosta {

struct DialogTemplatePair {
    int japanese;
    int english;
    // The template of language.
    constexpr int For(Language language) const { return language == Language::Japanese ? japanese : english; }
};

inline constexpr DialogTemplatePair kAboutDialog{100, 103};       // Help > About
inline constexpr DialogTemplatePair kHostListDialog{112, 113};    // Com > Options, the host list editor
inline constexpr DialogTemplatePair kSelConnectDialog{118, 119};  // Com > Sel Connect

}  // namespace vosta
