#pragma once
// Texts of the terminal as the backup's report shows them.

#include <string>

namespace vosta::backup {

// The text with every byte outside printable ASCII as "?".
std::string Printable(const std::string& text);

// The text without the line ends before and after it.
std::string WithoutLineEnds(const char* text);

}  // namespace vosta::backup
