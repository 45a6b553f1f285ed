/*
 * Joins fixed phrases with the address and the numbers, choosing the phrases by language. The
 * Japanese ones are spelled as code page 932 bytes in hex escapes, so they do not depend on the
 * encoding of the source file.
 */
#include "connection/ReconnectTexts.h"

#include "messages/MessageTable.h"

namespace vosta {
namespace {
// Two bytes in code page 932; the English texts end in it too, so they are not plain ASCII.
constexpr const char* kEllipsis = "\x81\x63";  // …
}  // namespace

std::string ReconnectingText(Language language, const std::string& address, int attempt) {
    const std::string number = std::to_string(attempt);
    if (language == Language::Japanese) {
        // ADDR に再接続しています (N 回目)…
        return address + " \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (" + number +
               " \x89\xf1\x96\xda)" + kEllipsis;
    }
    return "Reconnecting to " + address + " (attempt " + number + ")" + kEllipsis;
}

std::string ReconnectCountdownText(Language language, const std::string& address, int attempt, int seconds) {
    const std::string number = std::to_string(attempt);
    const std::string pause = std::to_string(seconds);
    if (language == Language::Japanese) {
        // ADDR に再接続しています (N 回目、S 秒後)…
        return address + " \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7 (" + number +
               " \x89\xf1\x96\xda\x81\x41" + pause + " \x95\x62\x8c\xe3)" + kEllipsis;
    }
    return "Reconnecting to " + address + " (attempt " + number + " in " + pause + " s)" + kEllipsis;
}

std::string ReconnectedLine(Language language, const std::string& address) {
    if (language == Language::Japanese) {
        // VostaTCP)ADDR に再接続しました。
        return "VostaTCP)" + address + " \x82\xc9\x8d\xc4\x90\xda\x91\xb1\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\r\n";
    }
    return "VostaTCP)Reconnected to " + address + ".\r\n";
}

}  // namespace vosta
