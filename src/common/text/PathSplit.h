#pragma once
// Splits a path into drive, directory, name and extension by the rules of the
// C runtime's _splitpath, with both "\" and "/" as separators. The text is code
// page 932: a trail byte of a double-byte character is never taken for a
// separator or a dot.

#include <string_view>

namespace vosta {

struct PathParts {
    std::string_view drive;      // the first two bytes when the second is ":"
    std::string_view directory;  // up to and including the last separator
    std::string_view name;
    std::string_view extension;  // from the last "." after the directory, dot included
};

PathParts SplitPath(std::string_view path);

}  // namespace vosta
