/*
 * Builds the main window's caption from the connection, the working directory and the log's state,
 * and sets it only when it differs from lastTitle_, since it is asked for at every paint.
 */
#include "window/WindowTitle.h"

#include <optional>

namespace vosta {

namespace {
// Spelled as bytes because the title is code page 932 text, whatever the encoding of the source.
constexpr const char* kFullWidthColon = "\x81\x46";  // ：
}

std::string ComposeWindowTitle(MessageCatalog& messages, const TitleState& state, Directories& directories,
                               const std::string& reconnecting) {
    std::string title = messages.GetMessageText(kTextProgramName);
    if (state.connected) {
        title += " - [" + state.hostAddress + kFullWidthColon + state.hostName + "]";
    } else if (!reconnecting.empty()) {
        title += " - " + reconnecting;
    }
    const std::optional<std::string> directory = directories.WorkingDirectoryText();
    title += " - [" + directory.value_or("..?..") + "]";
    if (state.logging) title += messages.GetMessageText(kTextLoggingMarker);
    return title;
}

void WindowTitle::UpdateWindowTitle(MessageCatalog& messages, const TitleState& state,
                                    const std::string& reconnecting) {
    if (firstTitle_) {
        lastTitle_ = messages.GetMessageText(kTextProgramName);
        window_.SetWindowText(lastTitle_);
        firstTitle_ = false;
        // Returns without looking at the state, so a host or log already open appears from the
        // second call on.
        return;
    }
    std::string title = ComposeWindowTitle(messages, state, directories_, reconnecting);
    if (title == lastTitle_) return;
    lastTitle_ = std::move(title);
    window_.SetWindowText(lastTitle_);
}

}  // namespace vosta
