/*
 * Parses a JSON text by recursive descent into a tree of values that tests then walk with the two
 * index operators. Parse sets a Reader at offset 0, and Value looks at the next byte that is not
 * blank to pick a branch, calling itself for members and items. The methods share one offset and
 * each moves it past what it has consumed, so their order of calls is the grammar. An error leaves
 * by exception, so no partial tree reaches the caller.
 */
#pragma once
// A small JSON reader for tests that check a program's JSON output: the
// whole grammar (objects, arrays, strings with every escape, numbers, true,
// false, null); anything else throws std::runtime_error, so that a document
// that does not parse fails the test that reads it.

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vosta::test {

// kind says which of the other fields holds the value; the rest keep their defaults.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool IsNull() const { return kind == Kind::Null; }
    // The member of an object; throws when there is none.
    const JsonValue& operator[](const std::string& key) const {
        // Both failures name the key, so the message shows which lookup went wrong.
        if (kind != Kind::Object) throw std::runtime_error("not an object, looking for " + key);
        const auto found = members.find(key);
        if (found == members.end()) throw std::runtime_error("no member " + key);
        return found->second;
    }
    // A wrong index throws std::out_of_range from at(). Items are empty for a value that is not an
    // array, so indexing one throws as well.
    const JsonValue& operator[](size_t index) const { return items.at(index); }

    static JsonValue Parse(std::string_view document) {
        Reader reader{document};
        JsonValue value = reader.Value();
        // Blanks may follow the value, but anything else there is an error: "1 2" fails at offset
        // 2.
        reader.Space();
        if (reader.at != document.size()) reader.Fail("text after the document");
        return value;
    }

private:
    struct Reader {
        std::string_view text;
        size_t at = 0;

        // As this never returns, callers can read the next byte right after their bounds check
        // without a branch of their own.
        [[noreturn]] void Fail(const std::string& what) const {
            throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at));
        }
        void Space() {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
                ++at;
            }
        }
        // Skips blanks but does not consume the byte it returns, so the caller must advance.
        // Inside a string it would swallow blanks that belong to the text.
        char Peek() {
            Space();
            if (at >= text.size()) Fail("unexpected end");
            return text[at];
        }
        void Expect(std::string_view word) {
            // Near the end substr yields a shorter piece, which then differs from the word, so
            // cut-off input such as "tru" fails here.
            if (text.substr(at, word.size()) != word) Fail("expected " + std::string(word));
            at += word.size();
        }
        JsonValue Value() {
            JsonValue value;
            const char c = Peek();
            if (c == '{') {
                value.kind = Kind::Object;
                ++at;
                // The empty object is settled before the loop, so the loop can demand a key each
                // time round. That is what rejects {"a":1,}: after the comma it finds } instead of
                // a quote.
                if (Peek() == '}') {
                    ++at;
                    return value;
                }
                for (;;) {
                    if (Peek() != '"') Fail("expected a key");
                    const std::string key = String();
                    if (Peek() != ':') Fail("expected :");
                    ++at;
                    // A repeated key overwrites the earlier value, so the last one wins.
                    value.members[key] = Value();
                    const char next = Peek();
                    ++at;
                    if (next == '}') return value;
                    if (next != ',') Fail("expected , or }");
                }
            }
            if (c == '[') {
                value.kind = Kind::Array;
                ++at;
                if (Peek() == ']') {
                    ++at;
                    return value;
                }
                for (;;) {
                    // In [1,] the byte after the comma is ], which falls through to the number
                    // branch, gives an empty number and fails there.
                    value.items.push_back(Value());
                    const char next = Peek();
                    ++at;
                    if (next == ']') return value;
                    if (next != ',') Fail("expected , or ]");
                }
            }
            if (c == '"') {
                value.kind = Kind::String;
                value.text = String();
                return value;
            }
            if (c == 't' || c == 'f') {
                value.kind = Kind::Bool;
                value.boolean = c == 't';
                Expect(c == 't' ? "true" : "false");
                return value;
            }
            if (c == 'n') {
                Expect("null");
                return value;
            }
            // Whatever matched no branch above is tried as a number, so a stray letter is reported
            // as "bad number".
            value.kind = Kind::Number;
            const size_t start = at;
            if (at < text.size() && text[at] == '-') ++at;
            while (at < text.size() && std::string_view("0123456789.eE+-").find(text[at]) != std::string_view::npos) {
                ++at;
            }
            // strtod needs a terminating NUL, which a string_view does not promise.
            const std::string number(text.substr(start, at - start));
            char* end = nullptr;
            value.number = std::strtod(number.c_str(), &end);
            // The scan above takes in any mix of number characters and strtod has to use them all:
            // "1-2" is collected whole, strtod stops at the "-", and the parse fails. The empty
            // case needs its own test because *end is then already NUL.
            if (number.empty() || *end != '\0') Fail("bad number");
            return value;
        }
        unsigned Hex4() {
            // Checked first because substr would quietly return fewer than four digits at the end
            // of the text.
            if (at + 4 > text.size()) Fail("short \\u escape");
            const std::string digits(text.substr(at, 4));
            char* end = nullptr;
            const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
            if (*end != '\0') Fail("bad \\u escape");
            at += 4;
            return static_cast<unsigned>(value);
        }
        // Picks the length by the size of the code and puts six bits in each following byte. 0xE9
        // takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        static void PutUtf8(std::string& out, unsigned code) {
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | code >> 6);
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += static_cast<char>(0xE0 | code >> 12);
                out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | code >> 18);
                out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
                out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        std::string String() {
            // Callers must have seen the quote with Peek, which leaves the offset on it.
            ++at;  // the opening quote
            std::string out;
            for (;;) {
                if (at >= text.size()) Fail("unterminated string");
                const char c = text[at++];
                if (c == '"') return out;
                // Without the cast, bytes from 0x80 up would be negative where char is signed, and
                // UTF-8 text would be refused as control bytes.
                if (static_cast<unsigned char>(c) < 0x20) Fail("control byte in a string");
                if (c != '\\') {
                    out += c;
                    continue;
                }
                if (at >= text.size()) Fail("unterminated escape");
                const char e = text[at++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        unsigned code = Hex4();
                        // Codes above 0xFFFF arrive as two escapes, a high half and then a low
                        // half, each carrying ten bits. D83D with DE00 gives 0x10000 + 0xF400 +
                        // 0x200 = 0x1F600. The second escape must follow at once, as Expect skips
                        // no blanks.
                        if (code >= 0xD800 && code <= 0xDBFF) {
                            Expect("\\u");
                            const unsigned low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else if (code >= 0xDC00 && code <= 0xDFFF) {
                            // A low half is valid only when taken together with the high half
                            // before it, so meeting one here is an error.
                            Fail("lone surrogate");
                        }
                        PutUtf8(out, code);
                        break;
                    }
                    default:
                        Fail("unknown escape");
                }
            }
        }
    };
};

}  // namespace vosta::test
