#pragma once
// File names between the core's code page 932 text and the file system's
// UTF-8 names, through glibc's iconv.

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vosta {

class CodePage932Names {
public:
    CodePage932Names();
    ~CodePage932Names();
    CodePage932Names(const CodePage932Names&) = delete;
    CodePage932Names& operator=(const CodePage932Names&) = delete;

    // The UTF-8 name of a code page 932 text, NUL-terminated in out (size
    // bytes). False when the text has no UTF-8 form or it does not fit.
    // Allocates nothing.
    bool ToSystem(std::string_view text, char* out, size_t size);
    // The code page 932 text of a UTF-8 name; empty when it has none.
    std::optional<std::string> ToText(std::string_view name);

private:
    iconv_t toSystem_;
    iconv_t toText_;
};

}  // namespace vosta
