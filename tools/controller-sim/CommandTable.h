#pragma once
// The console's commands and how a typed line selects one. A keyword may be
// abbreviated down to its minimum length; what follows a "/" in the first
// word is an option and does not take part in the match.

#include <string>
#include <string_view>
#include <vector>

namespace vosta::sim {

enum class Command {
    None,
    Save,        // send a program from the store to the terminal
    Load,        // receive a program from the terminal into the store
    Fdirectory,  // disk commands of a controller without a disk drive
    Fdelete,
    Format,
    Dir,
    Type,
    Busy,
    Help,
};

struct CommandEntry {
    Command command;
    const char* keyword;
    int minLength;
};

// The first entry that accepts the word, or Command::None.
Command FindCommand(std::string_view word);

struct CommandLine {
    Command command = Command::None;
    std::string word;               // the first word as typed
    std::vector<std::string> args;  // the further words
};

// Splits at spaces; "=" starts a word of its own, as in a save of p.as=prog1.
CommandLine ParseCommandLine(std::string_view line);

// The file argument: the first argument that is no option ("/x") and no
// "=" part; a zbsave's ",n" suffix is cut off. Empty when there is none.
std::string FileArgument(const CommandLine& line);

const std::vector<CommandEntry>& CommandEntries();

}  // namespace vosta::sim
