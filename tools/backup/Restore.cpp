/*
 * Loads one version of a controller's file from the backup repository into a controller, saves it
 * back and compares the two. RunRestore checks the arguments first, reads the version's bytes
 * through History, asks the operator unless told not to, and only then locks the folder and writes
 * the scratch file. Exchange runs twice, the load out of kLoadFolder and the save into
 * kVerifyFolder, and FirstDifference judges the outcome. The order matters: a bad argument or a
 * missing version ends the command before anything is typed into the controller.
 */
#include "Restore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "History.h"
#include "HistoryCommands.h"
#include "Options.h"
#include "TerminalExchange.h"

namespace vosta::backup {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRestoreUsage =
    "usage: vosta-backup restore --out DIR NAME [VERSION] --host ADDR[:PORT] [--yes]\n"
    "                            [--command TEXT] [--prompt TEXT] [--timeout SECONDS]\n"
    "  NAME       the controller's folder in DIR; VERSION a commit id as log lists it (default the newest)\n"
    "  --host     the controller to load it into (port 23 unless given)\n"
    "  --yes      do not ask first (without it, the question needs a terminal)\n"
    "  --command  the save command of the backup (default \"save backup.as\"); its load is typed\n";

// The scratch folders of a restore, relative to the out folder.
const std::string kLoadFolder = std::string(kScratchFolder) + "/restore/";
// Both scratch folders end in a slash: file names are appended to them as they are, and
// Intercepted compares them whole.
const std::string kVerifyFolder = std::string(kScratchFolder) + "/verify.partial/";

struct RestoreArguments {
    std::string out;
    std::string folder;
    std::string version;
    std::string host;
    std::string command = "save backup.as";
    std::string prompt = ">";
    int timeoutSeconds = 120;
    bool yes = false;
};

// Returns nothing and sets problem when the arguments do not do. The loop starts at 1 because
// arguments[0] is the word restore itself. An option given twice keeps its last value, and a lone
// "-" counts as an operand.
std::optional<RestoreArguments> Parse(const std::vector<std::string>& arguments, std::string& problem) {
    RestoreArguments parsed;
    std::vector<std::string> operands;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Moves the loop's own index on to the value, so the loop does not read it again as a
        // word. word still refers to the option, so the message can name it.
        auto value = [&](std::string& field) {
            if (++i == arguments.size()) {
                problem = "missing value after " + word;
                return false;
            }
            field = arguments[i];
            return true;
        };
        if (word == "--yes") {
            parsed.yes = true;
        } else if (word == "--out" || word == "--host" || word == "--command" || word == "--prompt") {
            std::string& field = word == "--out"       ? parsed.out
                                 : word == "--host"    ? parsed.host
                                 : word == "--command" ? parsed.command
                                                       : parsed.prompt;
            if (!value(field)) return std::nullopt;
        } else if (word == "--timeout") {
            std::string text;
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            const long seconds = std::strtol(text.c_str(), &end, 10);
            // *end turns away trailing text, such as the s of "90s". A number too large for a long
            // comes back as the largest or smallest one, which the range refuses.
            if (text.empty() || *end != '\0' || seconds < 1 || seconds > 86400) {
                problem = "--timeout takes a whole number from 1 to 86400, not \"" + text + "\"";
                return std::nullopt;
            }
            parsed.timeoutSeconds = static_cast<int>(seconds);
        } else if (word.size() > 1 && word.front() == '-') {
            problem = "unknown option " + word;
            return std::nullopt;
        } else {
            operands.push_back(word);
        }
    }
    if (parsed.out.empty()) {
        problem = "--out DIR is required: the backups' repository";
    } else if (parsed.host.empty()) {
        problem = "--host ADDR[:PORT] is required: the controller to load it into";
    } else if (operands.empty() || operands.size() > 2) {
        problem = operands.empty() ? "no NAME: the controller's folder" : "too many arguments for restore";
    } else {
        parsed.folder = operands[0];
        if (operands.size() == 2) parsed.version = operands[1];
        return parsed;
    }
    return std::nullopt;
}

class QuietEvents : public ExchangeEvents {
public:
    void Stage(ExchangeStage) override {}
    void BytesWritten(long long) override {}
};

// Runs the terminal once against the controller, for the load or for the save. The deadline is
// counted from this call, so the save back has the full --timeout however long the load took.
ExchangeResult Exchange(const Controller& controller, const RestoreArguments& arguments, const std::string& typed,
                        const std::string& folder, bool load) {
    ExchangeRequest request;
    request.address = controller.address;
    request.port = controller.port;
    request.prompt = arguments.prompt;
    request.typedLine = typed;
    request.folder = folder;
    request.load = load;
    request.retries = 1;
    request.deadline = Clock::now() + std::chrono::seconds(arguments.timeoutSeconds);
    static const std::atomic<bool> kNeverStopped{false};
    request.stop = &kNeverStopped;
    QuietEvents events;
    return RunExchange(request, events);
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first line (from 1) where two texts differ, with each one's line.
struct Difference {
    size_t line = 0;
    std::string expected, found;
};
std::optional<Difference> FirstDifference(const std::string& expected, const std::string& found) {
    if (expected == found) return std::nullopt;
    Difference difference;
    size_t at = 0;
    difference.line = 1;
    while (at < expected.size() && at < found.size() && expected[at] == found[at]) {
        if (expected[at] == '\n') ++difference.line;
        ++at;
    }
    auto lineAround = [&](const std::string& text) {
        // The search starts before the differing byte: if that byte is itself a newline, it ends
        // the wanted line and must not be taken for its start.
        const size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = start == std::string::npos || at == 0 ? 0 : start + 1;
        std::string line = text.substr(from, text.find('\n', from) - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Cp932ToUtf8(line);
    };
    difference.expected = at < expected.size() ? lineAround(expected) : "(the end)";
    difference.found = at < found.size() ? lineAround(found) : "(the end)";
    if (difference.expected == "(the end)" && difference.found == "(the end)") difference.found = "(other bytes)";
    return difference;
}

// Whether the terminal's interception takes the typed line into the folder.
bool Intercepted(const RestoreArguments& arguments, const std::string& typed, const std::string& folder) {
    // The prompt's first character is left off for the check: the default ">" leaves nothing in
    // front of the typed line.
    const InterceptionCheck check = CheckTypedLine(arguments.prompt.substr(1) + typed);
    return check.intercepted && check.directory == folder;
}

}  // namespace

// Swaps the first word and keeps the rest as typed, leading spaces included: in "save backup.as"
// the word ends at offset 4, and the result is "load backup.as". The word must match whole and in
// lower case, so "SAVE" gives an empty string, as does a line of spaces.
std::string LoadCommandOf(const std::string& saveCommand) {
    const size_t start = saveCommand.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = saveCommand.find_first_of(" =", start);
    const std::string word = saveCommand.substr(start, end - start);
    static const std::pair<const char*, const char*> kPairs[] = {
        {"save", "load"}, {"vsave", "vload"}, {"vsavepro", "vloadpro"}, {"vsavecal", "vloadcal"}, {"zbsave", "zbload"},
    };
    for (const auto& [save, load] : kPairs) {
        if (word == save)
            return saveCommand.substr(0, start) + load + (end == std::string::npos ? "" : saveCommand.substr(end));
    }
    return {};
}

int RunRestore(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err) {
    std::string problem;
    const std::optional<RestoreArguments> parsed = Parse(arguments, problem);
    // bad is for a command that cannot be carried out as given: it adds the usage and returns 2.
    // failed is for what goes wrong on the way and returns 1.
    auto bad = [&](const std::string& text) {
        std::fprintf(err, "vosta-backup: %s\n%s", text.c_str(), kRestoreUsage);
        return 2;
    };
    auto failed = [&](const std::string& text) {
        std::fprintf(err, "vosta-backup: %s\n", text.c_str());
        return 1;
    };
    if (!parsed) return bad(problem);
    std::optional<Controller> controller = ParseHost(parsed->host, problem);
    if (!controller) return bad(problem);
    const std::string loadCommand = LoadCommandOf(parsed->command);
    if (loadCommand.empty()) {
        return bad("--command \"" + parsed->command +
                   "\" is no save command (save, vsave, vsavepro, vsavecal, zbsave)");
    }
    // The save is prepared and checked along with the load, before either is typed: found out
    // later, a save that cannot be typed would leave the controller changed and unverified.
    const std::string typedLoad = CommandWithFolder(loadCommand, kLoadFolder, problem);
    const std::string typedSave = CommandWithFolder(parsed->command, kVerifyFolder, problem);
    if (typedLoad.empty() || typedSave.empty()) return bad(problem);
    if (!Intercepted(*parsed, typedLoad, kLoadFolder) || !Intercepted(*parsed, typedSave, kVerifyFolder)) {
        return bad("--command \"" + parsed->command + "\": the terminal would not take it into its folder");
    }
    // The file the command names, as the controller saved it.
    const std::string file = typedSave.substr(typedSave.rfind('/') + 1);

    const fs::path top = fs::absolute(parsed->out);
    std::optional<History> history = History::Open(top, problem);
    if (!history) return failed(problem);
    std::string version = parsed->version;
    if (version.empty()) {
        const auto versions = history->Versions(parsed->folder, problem);
        if (!versions) return failed(problem);
        if (versions->empty()) return failed("no version of " + parsed->folder + " in the history");
        version = versions->front().commit;
    }
    const auto files = history->Files(parsed->folder, version, problem);
    if (!files) return failed(problem);
    // Points into files, which must therefore stay alive until the comparison at the end.
    const std::string* program = nullptr;
    for (const auto& [name, bytes] : *files) {
        if (name == file) program = &bytes;
    }
    if (!program) return failed("version " + version + " of " + parsed->folder + " has no file " + file);

    const std::string target = controller->address + ":" + std::to_string(controller->port);
    if (!parsed->yes) {
        if (::isatty(::fileno(in)) == 0) {
            return bad(
                "restore asks before it loads into a controller, and there is no terminal to ask on: give --yes");
        }
        std::fprintf(out, "Load %s (%zu bytes) of %s, version %.12s, into %s with \"%s\"? [y/N] ", file.c_str(),
                     program->size(), parsed->folder.c_str(), version.c_str(), target.c_str(), loadCommand.c_str());
        std::fflush(out);
        char answer[16] = "";
        // Only the first character counts, so "yes" is taken as well; an empty line or the end of
        // the input means no. The scratch folders have not been touched by then.
        if (!std::fgets(answer, sizeof answer, in) || (answer[0] != 'y' && answer[0] != 'Y')) {
            std::fprintf(out, "not restored\n");
            return 1;
        }
    }

    // One restore or backup at a time in the folder.
    const int lock = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a second run fail at once instead of waiting. The lock comes after the
    // question, so an unanswered one keeps no backup out.
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return failed("another vosta-backup is using " + top.string());
    // The scratch folders are relative paths, so they are the right ones only from inside the out
    // folder.
    if (::chdir(top.c_str()) != 0) return failed("cannot change to " + top.string());
    std::error_code error;
    for (const std::string& folder : {kLoadFolder, kVerifyFolder}) {
        // What an earlier run left goes first: an old file in the verify folder could otherwise
        // pass for the one the controller sends back.
        fs::remove_all(folder, error);
        fs::create_directories(folder, error);
        if (error) return failed("cannot create " + (top / folder).string() + ": " + error.message());
    }
    {
        std::ofstream written(kLoadFolder + file, std::ios::binary | std::ios::trunc);
        written << *program;
        // Flushing here brings a full disk to light before the load is typed; left to the
        // destructor, the error would go unseen. The block around it closes the file before the
        // load reads it.
        written.flush();
        if (!written) return failed("cannot write " + (top / kLoadFolder / file).string());
    }
    auto cleanUp = [&] {
        fs::remove_all(kLoadFolder, error);
        fs::remove_all(kVerifyFolder, error);
    };

    const ExchangeResult loaded = Exchange(*controller, *parsed, typedLoad, kLoadFolder, true);
    if (loaded.failure != FailureKind::None) {
        cleanUp();
        return failed("the load into " + target + " failed: " + loaded.reason);
    }
    const ExchangeResult saved = Exchange(*controller, *parsed, typedSave, kVerifyFolder, false);
    // By now the controller has taken the load, so the message says loaded but not verified, and
    // the operator knows that its program may have changed.
    if (saved.failure != FailureKind::None) {
        cleanUp();
        return failed("loaded into " + target + ", not verified: the save back failed: " + saved.reason);
    }
    // The bytes must be in memory before cleanUp removes the file.
    const std::string back = ReadWhole(kVerifyFolder + file);
    cleanUp();
    // Two exchanges that ended well are not enough for status 0: a single differing byte gives 1.
    if (const std::optional<Difference> difference = FirstDifference(*program, back)) {
        std::fprintf(out,
                     "not verified: %s on %s differs from version %.12s at line %zu: the backup has \"%s\", the "
                     "controller \"%s\"\n",
                     file.c_str(), target.c_str(), version.c_str(), difference->line, difference->expected.c_str(),
                     difference->found.c_str());
        return 1;
    }
    std::fprintf(out, "verified: %s on %s is version %.12s of %s, byte for byte (%zu bytes)\n", file.c_str(),
                 target.c_str(), version.c_str(), parsed->folder.c_str(), program->size());
    return 0;
}

}  // namespace vosta::backup
