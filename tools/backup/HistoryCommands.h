#pragma once
// The commands that read the history: `log` lists the versions of one
// controller's folder, `diff` shows what changed between two of them,
// `restore` (Restore.h) loads one back into a controller.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vosta::backup {

bool IsHistoryCommand(const std::string& word);

// The arguments from the command's name on; the exit status (0, 1 when the
// history cannot be read, 2 on bad arguments).
int RunHistoryCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

// Code page 932 text as UTF-8; a byte that is no character of it becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view text);

}  // namespace vosta::backup
