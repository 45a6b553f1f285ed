#pragma once
// Names of the cases of a parameterised test: the case's index in its table,
// then a label of letters, digits and "_". The name is the same in every
// build and run (no bytes of memory in it) and still says which row it is.
//
//   INSTANTIATE_TEST_SUITE_P(Lines, LineTest, ::testing::ValuesIn(kCases),
//                            [](const auto& info) { return vosta::test::CaseName(info.index, info.param.line); });

#include <cstddef>
#include <string>
#include <string_view>

namespace vosta::test {

// Bytes of a label that a name keeps.
inline constexpr size_t kCaseLabelLength = 40;

// "<index>" for an empty label, "<index>_<label>" otherwise: every run of bytes
// outside A-Z, a-z and 0-9 becomes one "_", a leading or trailing run none,
// and the label is cut to kCaseLabelLength bytes.
inline std::string CaseName(size_t index, std::string_view label) {
    std::string name = std::to_string(index);
    std::string tail;
    bool pendingSeparator = false;
    for (const char c : label) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!keep) {
            pendingSeparator = true;
            continue;
        }
        if (pendingSeparator && !tail.empty()) tail += '_';
        pendingSeparator = false;
        tail += c;
        if (tail.size() >= kCaseLabelLength) break;
    }
    if (!tail.empty()) name += "_" + tail.substr(0, kCaseLabelLength);
    return name;
}

}  // namespace vosta::test
