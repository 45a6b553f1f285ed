#include "ToolOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vosta::tools {

bool ParseBoundedNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

OptionReader::OptionReader(int argc, char** argv, const char* shortOptions, const option* table)
    // "-": operands in order, returned as 1; ":": a missing value returned as ':'.
    : argc_(argc), argv_(argv), shortOptions_(std::string("-:") + shortOptions), table_(table) {
    optind = 0;  // glibc: a whole new scan
    opterr = 0;
}

bool OptionReader::WrittenInFull(const char* argument, int c, int index) const {
    if (index >= 0) return std::strncmp(argument, "--", 2) == 0 && std::strcmp(argument + 2, table_[index].name) == 0;
    return argument[0] == '-' && argument[1] == c && argument[2] == '\0';
}

ParsedArgument OptionReader::Next() {
    ParsedArgument parsed;
    const int at = optind == 0 ? 1 : optind;  // the argument this call starts at
    int index = -1;
    const int c = getopt_long(argc_, argv_, shortOptions_.c_str(), table_, &index);
    if (c == -1) {
        // Operands come back one by one, so an end before the last argument is
        // getopt's "--", which the tools take for no option of theirs.
        if (at < argc_) {
            parsed.kind = ParsedArgument::Kind::Unknown;
            parsed.text = argv_[at];
        }
        return parsed;
    }
    if (c == 1) {
        parsed.kind = ParsedArgument::Kind::Operand;
        parsed.value = optarg;
        return parsed;
    }
    parsed.text = argv_[at];
    if (c == ':') {
        // getopt names no option it took from an abbreviation: look it up as written.
        bool written = false;
        for (int i = 0; table_[i].name != nullptr; ++i) {
            written = written || (table_[i].has_arg == required_argument && WrittenInFull(argv_[at], 0, i));
        }
        parsed.kind = written ? ParsedArgument::Kind::MissingValue : ParsedArgument::Kind::Unknown;
        return parsed;
    }
    if (c == '?' || !WrittenInFull(argv_[at], c, index)) {
        parsed.kind = ParsedArgument::Kind::Unknown;
        return parsed;
    }
    parsed.kind = ParsedArgument::Kind::Option;
    parsed.id = c;
    if (index >= 0 && table_[index].has_arg != no_argument) parsed.value = optarg;
    return parsed;
}

}  // namespace vosta::tools
