/*
 * Turns a typed console line into a command and its arguments. ParseCommandLine cuts the line into
 * words and hands the first to FindCommand, which tries the table from CommandEntries in order, so
 * the first match wins. FileArgument then picks the file name out of the parsed words.
 */
#include "CommandTable.h"

#include <cctype>

namespace vosta::sim {

const std::vector<CommandEntry>& CommandEntries() {
    // The file commands come first, with the same minimum lengths as the
    // terminal uses to recognise them.
    static const std::vector<CommandEntry> entries = {
        {Command::Save, "save", 2},
        {Command::Save, "vsave", 5},
        {Command::Save, "vsavepro", 6},
        {Command::Save, "vsavecal", 6},
        {Command::Save, "zbsave", 6},
        {Command::Load, "load", 2},
        {Command::Load, "vload", 5},
        {Command::Load, "vloadpro", 6},
        {Command::Load, "vloadcal", 6},
        {Command::Load, "zbload", 6},
        {Command::Fdirectory, "fdirectory", 3},
        {Command::Fdelete, "fdelete", 4},
        {Command::Format, "format", 6},
        {Command::Dir, "dir", 3},
        {Command::Type, "type", 4},
        {Command::Busy, "busy", 4},
        {Command::Help, "help", 4},
    };
    return entries;
}

Command FindCommand(std::string_view word) {
    const size_t slash = word.find('/');
    const std::string_view key = word.substr(0, slash);
    for (const CommandEntry& entry : CommandEntries()) {
        const std::string_view keyword = entry.keyword;
        // The length must lie between the minimum and the full keyword: "sa" and "save" can select
        // save, while "s" is too short and "saved" too long.
        if (key.size() < static_cast<size_t>(entry.minLength) || key.size() > keyword.size()) {
            continue;
        }
        // Comparing just the key's own length makes this a prefix match. The typed letter is
        // lowered but the keyword is not, so keywords must stand in lower case in the table.
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(key[i])) == keyword[i];
        }
        if (same) return entry.command;
    }
    return Command::None;
}

CommandLine ParseCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (const char c : line) {
        if (c == ' ') {
            flush();
        } else {
            // "=" ends the word before it and stays on the next one: "save p.as=prog1" gives
            // "save", "p.as" and "=prog1".
            if (c == '=') flush();
            word += c;
        }
    }
    flush();

    CommandLine parsed;
    if (words.empty()) return parsed;
    parsed.word = words.front();
    parsed.command = FindCommand(parsed.word);
    parsed.args.assign(words.begin() + 1, words.end());
    return parsed;
}

std::string FileArgument(const CommandLine& line) {
    for (const std::string& arg : line.args) {
        // front() needs a non-empty word, which holds for parsed lines because flush drops empty
        // ones.
        if (arg.front() == '/' || arg.front() == '=') continue;
        return arg.substr(0, arg.find(','));
    }
    return {};
}

}  // namespace vosta::sim
