/*
 * Answers `log` and `diff` from the backup repository and hands `restore` to RunRestore.
 * RunHistoryCommand parses the words, opens an existing repository and passes it as a const
 * History to Log or ShowDiff. Results go to `out` and problems to `err`, so a caller can capture
 * the listing or diff alone. Diff text passes through Cp932ToUtf8 before it is printed.
 */
#include "HistoryCommands.h"

#include <iconv.h>

#include <filesystem>
#include <optional>

#include "History.h"
#include "Report.h"
#include "Restore.h"

namespace vosta::backup {
namespace {

constexpr const char* kHistoryUsage =
    "usage: vosta-backup log --out DIR NAME\n"
    "       vosta-backup diff --out DIR NAME [FROM [TO]]\n"
    "  NAME       the controller's folder in DIR\n"
    "  FROM, TO   versions (commit ids as log lists them, or a prefix); default the newest\n"
    "             against the one before it\n";

// `operands` keeps the order typed: NAME first, then for `diff` the optional FROM and TO.
struct HistoryArguments {
    std::string command;
    std::string out;
    std::vector<std::string> operands;
};

// `arguments` must not be empty, since its first word is taken as the command unchecked. Options
// and operands may mix in any order, a repeated --out replaces the earlier one, and a lone "-"
// counts as an operand.
std::optional<HistoryArguments> Parse(const std::vector<std::string>& arguments, std::string& problem) {
    HistoryArguments parsed;
    parsed.command = arguments.front();
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--out") {
            // The increment consumes the value, so the word after --out is taken as the folder
            // even when it starts with "-".
            if (++i == arguments.size()) {
                problem = "missing value after --out";
                return std::nullopt;
            }
            parsed.out = arguments[i];
        } else if (word.rfind("--out=", 0) == 0) {
            parsed.out = word.substr(6);
        } else if (word.size() > 1 && word.front() == '-') {
            problem = "unknown option " + word;
            return std::nullopt;
        } else {
            parsed.operands.push_back(word);
        }
    }
    const size_t most = parsed.command == "log" ? 1 : 3;
    // "--out=" with nothing after it also ends here, as the value is then empty.
    if (parsed.out.empty()) {
        problem = "--out DIR is required: the backups' repository";
    } else if (parsed.operands.empty()) {
        problem = "no NAME: the controller's folder";
    } else if (parsed.operands.size() > most) {
        problem = "too many arguments for " + parsed.command;
    } else {
        return parsed;
    }
    return std::nullopt;
}

int Log(const History& history, const std::string& folder, std::FILE* out, std::FILE* err) {
    std::string problem;
    const auto versions = history.Versions(folder, problem);
    if (!versions) {
        std::fprintf(err, "vosta-backup: %s\n", problem.c_str());
        return 1;
    }
    // A name without versions is an error rather than an empty listing, so a mistyped NAME gives
    // status 1.
    if (versions->empty()) {
        std::fprintf(err, "vosta-backup: no version of %s in the history\n", folder.c_str());
        return 1;
    }
    for (const FolderVersion& version : *versions) {
        std::string changes;
        for (const std::string& change : version.changes) changes += (changes.empty() ? "" : ", ") + change;
        std::fprintf(out, "%s  %s  %s\n", version.commit.c_str(),
                     IsoTime(static_cast<std::time_t>(version.when)).c_str(), changes.c_str());
    }
    return 0;
}

// `versions` is a copy because it is filled up to exactly two entries, from and to, before Patch
// reads them.
int ShowDiff(const History& history, const std::string& folder, std::vector<std::string> versions, std::FILE* out,
             std::FILE* err) {
    std::string problem;
    if (versions.empty()) {
        const auto all = history.Versions(folder, problem);
        if (!all || all->empty()) {
            std::fprintf(err, "vosta-backup: %s\n",
                         all ? ("no version of " + folder + " in the history").c_str() : problem.c_str());
            return 1;
        }
        // Versions lists the newest first, so [1] is the one before it. With a single version the
        // empty `from` makes Patch compare against nothing.
        versions.push_back(all->size() > 1 ? (*all)[1].commit : std::string());
        versions.push_back(all->front().commit);
    } else if (versions.size() == 1) {
        // Only FROM was given: compare it with the newest commit, even if that one left this
        // folder unchanged.
        versions.push_back("HEAD");
    }
    const bool shown = history.Patch(
        folder, versions[0], versions[1],
        [&](char origin, std::string_view text) {
            // Headers come with origin 0; as a character it would be a NUL that ends the string
            // for fputs, so it is left out.
            std::string line = origin ? std::string(1, origin) : std::string();
            line += Cp932ToUtf8(text);
            // The controller's line ends are CR LF; the diff's are LF.
            if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
                line.erase(line.size() - 2, 1);
            std::fputs(line.c_str(), out);
        },
        problem);
    if (!shown) {
        std::fprintf(err, "vosta-backup: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

bool IsHistoryCommand(const std::string& word) { return word == "log" || word == "diff" || word == "restore"; }

// When iconv has no such conversion the bytes are returned unchanged.
std::string Cp932ToUtf8(std::string_view text) {
    iconv_t convert = ::iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string result;
    char buffer[4096];
    // iconv's signature wants a non-const pointer, but it only reads the input.
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outAt = buffer;
        size_t outLeft = sizeof buffer;
        // iconv moves `in` and `inLeft` past what it converted. E2BIG just means the buffer is
        // full: 5000 ASCII bytes take two passes, 4096 and then 904.
        const size_t done = ::iconv(convert, &in, &inLeft, &outAt, &outLeft);
        result.append(buffer, static_cast<size_t>(outAt - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that starts no character here, or a character cut off at the end.
            result += "\xEF\xBF\xBD";
            // `in` stands at the offending byte; stepping over it keeps the loop from failing
            // there forever.
            ++in;
            --inLeft;
        }
    }
    ::iconv_close(convert);
    return result;
}

int RunHistoryCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err) {
    if (arguments.front() == "restore") return RunRestore(arguments, in, out, err);
    std::string problem;
    const std::optional<HistoryArguments> parsed = Parse(arguments, problem);
    if (!parsed) {
        std::fprintf(err, "vosta-backup: %s\n%s", problem.c_str(), kHistoryUsage);
        return 2;
    }
    // A relative --out is resolved against the current directory.
    std::optional<History> history = History::Open(std::filesystem::absolute(parsed->out), problem);
    if (!history) {
        std::fprintf(err, "vosta-backup: %s\n", problem.c_str());
        return 1;
    }
    const std::string& folder = parsed->operands.front();
    if (parsed->command == "log") return Log(*history, folder, out, err);
    // What follows NAME, zero to two words, becomes the versions.
    return ShowDiff(*history, folder, std::vector<std::string>(parsed->operands.begin() + 1, parsed->operands.end()),
                    out, err);
}

}  // namespace vosta::backup
