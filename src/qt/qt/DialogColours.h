#pragma once
// The dialogs' colours, set once at start-up: every dialog and message box
// (QDialog and all that derive from it) shows black text on light grey
// (192, 192, 192). Edit fields and lists keep their own white ground.

namespace vosta::qt {

void SetDialogColours();

}  // namespace vosta::qt
