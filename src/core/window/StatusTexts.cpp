/*
 * Formats the status bar's fields from the values passed in and keeps no state between calls. Each
 * text joins fixed words of the chosen language with figures from the helpers: GroupedDigits for
 * counts, RateText for speed, TransferPercent for the share done. The results are code page 932
 * bytes in both languages, so the English connection text carries the two-byte ellipsis too. File
 * names from the controller pass through QuotedPeerText before they are joined in, while the
 * address, host name and log name are inserted as given.
 */
#include "window/StatusTexts.h"

#include <algorithm>
#include <cstdio>

#include "connection/ReconnectTexts.h"
#include "messages/MessageTable.h"
#include "text/PeerText.h"
#include "transfer/TransferFile.h"

namespace vosta {
namespace {

constexpr const char* kEllipsis = "\x81\x63";  // …
constexpr char kBusyMarks[] = {'|', '/', '-', '\\'};
// Below this span the rate is left out, since a tiny divisor inflates it: 4,096 bytes after 5 ms
// would read 800.0 KB/s.
constexpr long long kShortestRatedMs = 100;

// The clamp keeps the result at two characters whatever comes in: 7 gives "07", -3 gives "00" and
// 120 gives "99".
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", std::clamp(value, 0, 99));
    return text;
}

std::string ClockTime(const LocalTime& time) {
    return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

}  // namespace

std::string ConnectionStatusText(Language language, const ConnectionStatus& status) {
    const bool japanese = language == Language::Japanese;
    switch (status.phase) {
        case ConnectionPhase::Connecting:
            // ADDR に接続しています…
            return japanese ? status.address + " \x82\xc9\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7" +
                                  kEllipsis
                            : "Connecting to " + status.address + kEllipsis;
        case ConnectionPhase::Connected:
            // ADDR (NAME) に接続中 (HH:MM:SS から)
            return japanese
                       ? status.address + " (" + status.name + ") \x82\xc9\x90\xda\x91\xb1\x92\x86 (" +
                             ClockTime(status.since) + " \x82\xa9\x82\xe7)"
                       : "Connected to " + status.address + " (" + status.name + ") since " + ClockTime(status.since);
        case ConnectionPhase::Reconnecting:
            if (status.secondsToAttempt > 0)
                return ReconnectCountdownText(language, status.address, status.attempt, status.secondsToAttempt);
            return ReconnectingText(language, status.address, status.attempt);
        case ConnectionPhase::NotConnected:
            break;
    }
    return japanese ? "\x96\xa2\x90\xda\x91\xb1" : "Not connected";  // 未接続
}

std::string LoggingStatusText(Language language, bool logging, const std::string& name) {
    const bool japanese = language == Language::Japanese;
    if (!logging) return japanese ? "\x83\x8d\x83O: \x83I\x83t" : "Log: off";  // ログ: オフ
    return (japanese ? "\x83\x8d\x83O: " : "Log: ") + name;                    // ログ:
}

int TransferPercent(const TransferStatus& status) {
    if (status.direction != TransferDirection::Reading || status.size < 0) return -1;
    // An empty file counts as fully loaded, which also keeps zero out of the division below.
    if (status.size == 0) return 100;
    // Multiplied before dividing, since bytes / size alone would be 0 until the end. The division
    // rounds down: 1,024 of 2,048 gives 50, 999 of 1,000 gives 99. A count beyond the size is held
    // at 100.
    return static_cast<int>(std::clamp<long long>(status.bytes * 100 / status.size, 0, 100));
}

std::string TransferStatusText(Language language, const TransferStatus& status) {
    const bool japanese = language == Language::Japanese;
    const bool load = status.direction == TransferDirection::Reading;
    std::string text;
    if (japanese) {
        text = load ? "\x93\xc7\x8d\x9e\x92\x86 " : "\x95\xdb\x91\xb6\x92\x86 ";  // 読込中 / 保存中
    } else {
        text = load ? "Loading " : "Saving ";
    }
    // The name is the controller's: quoted and escaped, so that it cannot read as a field of the bar.
    text += QuotedPeerText(status.name) + ": " + GroupedDigits(status.bytes);
    const int percent = TransferPercent(status);
    // The percent doubles as the test for a known size: at -1, which a save gives, both the total
    // here and the bracketed share below are left out.
    if (percent >= 0) text += (japanese ? " / " : " of ") + GroupedDigits(status.size);
    text += japanese ? " \x83o\x83\x43\x83g" : " bytes";  // バイト
    if (percent >= 0) text += " (" + std::to_string(percent) + "%)";
    if (status.elapsedMs >= kShortestRatedMs) text += ", " + RateText(status.bytes, status.elapsedMs);
    text += ' ';
    // The unsigned cast keeps the index in range even for a negative step. The array is built from
    // single characters without a closing null, so sizeof is the number of marks, 4: step 5 gives
    // index 1, "/".
    text += kBusyMarks[static_cast<unsigned>(status.busyStep) % sizeof kBusyMarks];
    return text;
}

std::string FailedSaveStatusText(Language language, const std::string& controllerName, long long bytes) {
    // Both names are the controller's: quoted and escaped like the transfer's.
    const std::string name = QuotedPeerText(controllerName);
    // The suffix is added before quoting, so that the partial file's whole name stands inside the
    // quotes.
    const std::string part = QuotedPeerText(controllerName + kPartSuffix);
    if (language == Language::Japanese) {
        // 保存失敗: NAME は元のまま、12,288 バイトは NAME.part に
        return "\x95\xdb\x91\xb6\x8e\xb8\x94s: " + name + " \x82\xcd\x8c\xb3\x82\xcc\x82\xdc\x82\xdc\x81\x41" +
               GroupedDigits(bytes) + " \x83o\x83\x43\x83g\x82\xcd " + part + " \x82\xc9";
    }
    return "Save failed: " + name + " unchanged, " + GroupedDigits(bytes) + " bytes in " + part;
}

// Adding 999 before the division rounds up: 1 and 1,000 ms give 1, 1,001 ms gives 2. A pause that
// is over, zero or negative, gives 0.
int CountdownSeconds(int waitMs) { return waitMs <= 0 ? 0 : (waitMs + 999) / 1000; }

std::string PasteStatusText(Language language, int sent, int lines) {
    if (language == Language::Japanese) {
        // 貼り付け中 12 / 2,000 行 (Esc で中止)
        return "\x93\x5c\x82\xe8\x95\x74\x82\xaf\x92\x86 " + GroupedDigits(sent) + " / " + GroupedDigits(lines) +
               " \x8d\x73 (Esc \x82\xc5\x92\x86\x8e\x7e)";
    }
    // The total picks the word, not the lines sent: "0 of 1 line", but "1 of 2 lines".
    return "Pasting " + GroupedDigits(sent) + " of " + GroupedDigits(lines) + (lines == 1 ? " line" : " lines") +
           " (Esc stops)";
}

std::string GroupedDigits(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right end so that the positions still to come are not shifted: 2097152 gets a
    // comma at 4, then at 1, and becomes 2,097,152. Three digits or fewer start at 0 or below and
    // get none. The sign is kept apart so that it is not counted as a digit.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return negative ? "-" + digits : digits;
}

std::string RateText(long long bytes, long long elapsedMs) {
    // Guards the division below; no time passed gives an empty text.
    if (elapsedMs <= 0) return "";
    const double perSecond = static_cast<double>(bytes) * 1000.0 / static_cast<double>(elapsedMs);
    // Each unit up to where its rounded figure would read 1024.
    char text[32];
    // The limits follow the rounding of the formats: 1,023.4 still prints as "1023 B/s", while
    // 1,023.5 would round to 1024 and prints as "1.0 KB/s" instead. With one decimal the next
    // limit is 1,023.95 KB, from where the text reads "1.0 MB/s".
    if (perSecond < 1023.5) {
        std::snprintf(text, sizeof text, "%.0f B/s", perSecond);
    } else if (perSecond / 1024.0 < 1023.95) {
        std::snprintf(text, sizeof text, "%.1f KB/s", perSecond / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB/s", perSecond / (1024.0 * 1024.0));
    }
    return text;
}

}  // namespace vosta
