#include "posix/CodePage932Names.h"

#include <cerrno>

namespace vosta {
namespace {

// Converts all of in; false on a byte sequence with no form in the other
// set, or when out (room bytes, one kept for the NUL) is too small.
bool Convert(iconv_t converter, std::string_view in, char* out, size_t room, size_t& written) {
    if (converter == reinterpret_cast<iconv_t>(-1) || room == 0) return false;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    char* source = const_cast<char*>(in.data());
    size_t left = in.size();
    char* target = out;
    size_t space = room - 1;
    if (::iconv(converter, &source, &left, &target, &space) == static_cast<size_t>(-1)) return false;
    if (::iconv(converter, nullptr, nullptr, &target, &space) == static_cast<size_t>(-1)) return false;
    *target = '\0';
    written = static_cast<size_t>(target - out);
    return true;
}

}  // namespace

CodePage932Names::CodePage932Names()
    : toSystem_(::iconv_open("UTF-8", "CP932")), toText_(::iconv_open("CP932", "UTF-8")) {}

CodePage932Names::~CodePage932Names() {
    if (toSystem_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(toSystem_);
    if (toText_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(toText_);
}

bool CodePage932Names::ToSystem(std::string_view text, char* out, size_t size) {
    size_t written = 0;
    return Convert(toSystem_, text, out, size, written);
}

std::optional<std::string> CodePage932Names::ToText(std::string_view name) {
    // Code page 932 never takes more bytes than UTF-8 for the same text.
    std::string text(name.size() + 1, '\0');
    size_t written = 0;
    if (!Convert(toText_, name, text.data(), text.size(), written)) return std::nullopt;
    text.resize(written);
    return text;
}

}  // namespace vosta
