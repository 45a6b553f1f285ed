#pragma once
// The keyboard in the frame's menu bar. Qt's bar takes the keyboard for its
// menu mode after Alt alone, and again when Escape closes one of its
// drop-downs, but its style draws a title highlighted only while the title's
// drop-down is open: the mode was invisible and the keys typed in it were
// lost. So a drop-down closed with Escape gives the keys back to the widget
// that had them (the terminal), and while the bar holds the keyboard its
// current title is drawn as with its drop-down open.

class QMenuBar;

namespace vosta::qt {

// Watches bar and the drop-downs it has now.
void WatchMenuBarKeyboard(QMenuBar* bar);

}  // namespace vosta::qt
