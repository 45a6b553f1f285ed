#pragma once
// Text written readably in a test (UTF-8) as code page 932 bytes, converted
// with the C library's own table: a check independent of the escaped bytes
// in the program.

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace vosta::test {

inline std::string ToCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace vosta::test
