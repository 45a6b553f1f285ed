/*
 * Builds a JSON document in one string, piece by piece as the calls come in. Every value and key
 * first passes through BeforeValue, which places the comma and the indentation by two pieces of
 * shared state: empty_, a stack with one flag per open bracket, and afterKey_, set by Key and used
 * up by the next value. Open pushes on the stack and Close pops it, so each end call needs its
 * begin call before it. Quoted does the escaping and touches no state.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vosta::backup {
namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none starts there
// (overlong forms, surrogates and values above U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // inside the text.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // E0 9F BF gives 0x7FF, which fits in two bytes, so it is refused as overlong.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000)) return 0;
    // ED A0 80 gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000, just past the last code
    // point.
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string JsonWriter::Quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<uint8_t>(text[at]);
        switch (c) {
            case '"':
                out += "\\\"";
                ++at;
                continue;
            case '\\':
                out += "\\\\";
                ++at;
                continue;
            case '\n':
                out += "\\n";
                ++at;
                continue;
            case '\r':
                out += "\\r";
                ++at;
                continue;
            case '\t':
                out += "\\t";
                ++at;
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
            ++at;
            continue;
        }
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
            // Only one byte is skipped, so that a valid character right after the bad byte is
            // still found. A lone E2 82 becomes two replacement characters.
            out += "\\ufffd";
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out + "\"";
}

void JsonWriter::NewLine() {
    text_ += '\n';
    text_.append(2 * empty_.size(), ' ');
}

void JsonWriter::BeforeValue() {
    // The key has already written the comma and the indentation for the pair.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty()) return;  // the outermost value
    if (!empty_.back()) text_ += ',';
    empty_.back() = false;
    NewLine();
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    text_ += bracket;
    empty_.push_back(true);
}

void JsonWriter::Close(char bracket) {
    // The flag is read before the pop, and the new line comes after it, so that the bracket lines
    // up with the outer level. An empty object stays "{}" on one line.
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (!wasEmpty) NewLine();
    text_ += bracket;
    if (empty_.empty()) text_ += '\n';
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    text_ += Quoted(key) + ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    text_ += Quoted(text);
}

void JsonWriter::Integer(long long value) {
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::Decimal(double value, int decimals) {
    BeforeValue();
    if (!std::isfinite(value)) {
        text_ += "null";  // JSON has no infinity
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    text_ += number;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}

}  // namespace vosta::backup
