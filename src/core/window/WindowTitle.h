#pragma once
// The main window's title: the program's name, the host while connected, the
// working directory and the logging marker. Recomposed at every repaint of the
// view and set only when it changed.

#include <string>

#include "messages/MessageTable.h"
#include "os/Directories.h"

namespace vosta {

// The main window's caption, code page 932 bytes. The front end converts them.
class MainWindowText {
public:
    virtual ~MainWindowText() = default;
    virtual void SetWindowText(const std::string& text) = 0;
};

// What the title shows of the view.
struct TitleState {
    bool connected = false;
    std::string hostAddress;
    std::string hostName;
    bool logging = false;  // the log file is open
};

// The text of code 10; " - [address：name]" while connected (a full-width
// colon); " - [working directory]" or " - [..?..]"; then the text of code 70
// while logging. No part is cut, however long.
std::string ComposeWindowTitle(MessageCatalog& messages, const TitleState& state, Directories& directories);

class WindowTitle {
public:
    WindowTitle(MainWindowText& window, Directories& directories) : window_(window), directories_(directories) {}

    // The first call after start-up sets the bare program name; each later
    // call sets the composed title when it differs from the last one set.
    void UpdateWindowTitle(MessageCatalog& messages, const TitleState& state);

    const std::string& LastTitle() const { return lastTitle_; }

private:
    MainWindowText& window_;
    Directories& directories_;
    bool firstTitle_ = true;
    std::string lastTitle_;
};

}  // namespace vosta
