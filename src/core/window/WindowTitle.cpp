#include "window/WindowTitle.h"

#include <optional>


namespace vosta {

namespace {
constexpr const char* kFullWidthColon = "\x81\x46";  // ：
}

std::string ComposeWindowTitle(MessageCatalog& messages, const TitleState& state, Directories& directories) {
    std::string title = messages.GetMessageText(kTextProgramName);
    if (state.connected) title += " - [" + state.hostAddress + kFullWidthColon + state.hostName + "]";
    const std::optional<std::string> directory = directories.WorkingDirectoryText();
    title += " - [" + directory.value_or("..?..") + "]";
    if (state.logging) title += messages.GetMessageText(kTextLoggingMarker);
    return title;
}

void WindowTitle::UpdateWindowTitle(MessageCatalog& messages, const TitleState& state) {
    if (firstTitle_) {
        lastTitle_ = messages.GetMessageText(kTextProgramName);
        window_.SetWindowText(lastTitle_);
        firstTitle_ = false;
        return;
    }
    std::string title = ComposeWindowTitle(messages, state, directories_);
    if (title == lastTitle_) return;
    lastTitle_ = std::move(title);
    window_.SetWindowText(lastTitle_);
}

}  // namespace vosta
