#pragma once
// The command line of a tool: getopt_long over the tool's own table, each
// name taken only as written in full (getopt_long would take an unambiguous
// abbreviation, and "--name=VALUE"; the tools refuse both as unknown
// options), and whole numbers within bounds.

#include <getopt.h>

#include <string>

namespace vosta::tools {

// A whole decimal number from low to high as strtol reads it (blanks and a
// sign before it allowed), with nothing after it and nothing beyond a long.
// value is left as it was when the text is refused.
bool ParseBoundedNumber(const char* text, long low, long high, long& value);

struct ParsedArgument {
    enum class Kind {
        Option,        // id and, for an option with a value, value
        Operand,       // value: an argument that is no option, where it stands
        Unknown,       // text: no option of the table as written ("--", "-hx", "--jo" for "--jobs")
        MissingValue,  // text: the option whose value is missing
        End,
    };
    Kind kind = Kind::End;
    int id = 0;                   // the table's val, or the short option's letter
    const char* value = nullptr;  // the option's value or the operand
    std::string text;             // the argument as given (an option: its name with "--" or "-")
};

// Reads argv in order (an operand is returned where it stands, never moved
// to the end); getopt's own messages are off. One reader at a time: it
// starts getopt's scan afresh.
class OptionReader {
public:
    // shortOptions: getopt's letters ("h"); table: ends with an all-zero entry.
    OptionReader(int argc, char** argv, const char* shortOptions, const option* table);

    ParsedArgument Next();

private:
    bool WrittenInFull(const char* argument, int c, int index) const;

    int argc_;
    char** argv_;
    std::string shortOptions_;
    const option* table_;
};

}  // namespace vosta::tools
