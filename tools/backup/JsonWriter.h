#pragma once
// A small JSON writer for the backup's report: objects, arrays, strings,
// numbers, true, false and null, indented by two spaces. Strings are
// written as UTF-8 with the escapes JSON requires; a byte sequence that is
// no UTF-8 becomes U+FFFD, so that the document always parses.

#include <string>
#include <string_view>
#include <vector>

namespace vosta::backup {

class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The key of the next value inside an object.
    void Key(std::string_view key);
    void String(std::string_view text);
    void Integer(long long value);
    // A number with this many decimals.
    void Decimal(double value, int decimals);
    void Bool(bool value);
    void Null();

    // The document so far, ended by a line feed once the outermost value is closed.
    const std::string& Text() const { return text_; }

    // text as a JSON string, quotes included.
    static std::string Quoted(std::string_view text);

private:
    void Open(char bracket);
    void Close(char bracket);
    // A comma and the indentation before a value, unless it follows its key.
    void BeforeValue();
    void NewLine();

    std::string text_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
    bool afterKey_ = false;
};

}  // namespace vosta::backup
