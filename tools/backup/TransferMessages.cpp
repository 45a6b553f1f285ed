/*
 * Looks transfer codes up in the terminal's message catalog, built anew for each call over a box
 * display that shows nothing and answers No.
 */
#include "TransferMessages.h"

#include <cstdlib>

#include "ExchangeText.h"
#include "TerminalExchange.h"
#include "messages/MessageCodes.h"
#include "messages/MessageTable.h"

namespace vosta::backup {
namespace {

class NoBoxes : public MessageBoxDisplay {
public:
    BoxAnswer Show(const char*, const char*, BoxStyle, BoxIcon) override { return BoxAnswer::No; }
};

}  // namespace

std::optional<int> RefusalCode(const std::string& line) {
    // Without a space, npos + 1 wraps to 0 and the whole line is tried.
    const size_t start = line.find_last_of(' ') + 1;
    char* end = nullptr;
    const long code = std::strtol(line.c_str() + start, &end, 10);
    // The number must end the line: "-1072" passes, "-1072." stops at the dot and gives nothing.
    if (start >= line.size() || *end != '\0' || code >= 0 || code < -99999) return std::nullopt;
    NoBoxes boxes;
    const MessageCatalog messages(boxes);
    const std::string text = messages.GetMessageText(static_cast<int>(code));
    // A code sharing kCommunicationError's text counts as unknown, unless it is that code itself.
    if (code != kCommunicationError && text == messages.GetMessageText(kCommunicationError)) return std::nullopt;
    return static_cast<int>(code);
}

std::string TransferCodeText(int code) {
    NoBoxes boxes;
    const MessageCatalog messages(boxes);
    return WithoutLineEnds(messages.GetMessageText(code));
}

}  // namespace vosta::backup
