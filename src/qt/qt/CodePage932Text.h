#pragma once
// Code page 932 (Shift-JIS) at the edges of the window: titles, boxes, menu
// captions and typed text are converted with the C library's iconv "CP932";
// the grid is decoded cell by cell through a table built the same way. The
// core keeps bytes throughout.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vosta::qt {

// Bytes to text; a byte that begins no character shows as U+FFFD.
QString FromCodePage932(std::string_view bytes);

// Text to bytes; nullopt when a character has no code page 932 form.
std::optional<std::string> ToCodePage932(const QString& text);

// Text to bytes, leaving out each character that has no code page 932 form;
// leftOut counts them.
std::string ToCodePage932LeavingOut(const QString& text, int& leftOut);
// The same from UTF-8; the bytes made are never more than the UTF-8 ones,
// and are reserved once (a large paste is not grown copy by copy).
std::string Utf8ToCodePage932LeavingOut(std::string_view utf8, int& leftOut);

// The characters of the grid's cells, decoded once: a single byte or a lead
// and trail pair. 0 where the bytes make no character (control bytes, a lead
// byte alone, an unassigned pair).
class CodePage932Cells {
public:
    static const CodePage932Cells& Instance();

    char16_t Single(uint8_t b) const { return singles_[b]; }
    char16_t Pair(uint8_t lead, uint8_t trail) const { return pairs_[LeadIndex(lead) * 256 + trail]; }

    // The lead bytes 0x81-0x9F and 0xE0-0xFC as 0 to 59.
    static int LeadIndex(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }
    static constexpr int kLeadBytes = 60;

private:
    CodePage932Cells();
    char16_t singles_[256];
    char16_t pairs_[kLeadBytes * 256];
};

}  // namespace vosta::qt
