/*
 * Turns the command line into checked options, and the controllers into a list in which each has a
 * folder of its own. ParseOptions checks the options one by one and then together, but keeps each
 * host as raw text; ParseHost splits such a text and has AddressProblem judge the address.
 * AssignFolders needs the whole list at once, since it drops duplicates and compares the names
 * with each other and with the owners recorded on the disk. CommandWithFolder then puts a folder
 * into the save command.
 */
#include "Options.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <type_traits>
#include <utility>

#include "BackupFolders.h"
#include "ExchangeText.h"
#include "ToolOptions.h"

namespace vosta::backup {
namespace {

// Bytes above 0x7F are refused whether char is signed or not: they are either negative or greater
// than 0x7E. An empty text passes, so callers check for that themselves.
bool PrintableAscii(const std::string& text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// The words of a command as the terminal's interception splits them: at
// spaces, with "=" starting a word of its own; each with its offset.
std::vector<std::pair<size_t, std::string>> Words(const std::string& command) {
    std::vector<std::pair<size_t, std::string>> words;
    for (size_t at = 0; at < command.size();) {
        if (command[at] == ' ') {
            ++at;
            continue;
        }
        // The search starts one past the word's first character, so that a leading "=" is taken
        // into the word and the loop always moves on. "a=b c" gives "a" at 0, "=b" at 1 and "c" at
        // 4.
        size_t end = at + 1;
        while (end < command.size() && command[end] != ' ' && command[end] != '=') ++end;
        words.emplace_back(at, command.substr(at, end - at));
        at = end;
    }
    return words;
}

// The options in the order of the usage, and the help.
enum OptionId : int {
    // The numbers start above every character code, so no long option can be mistaken for the
    // short option 'h'.
    kIni = 256,
    kHost,
    kOut,
    kCommand,
    kPrompt,
    kJobs,
    kTimeout,
    kTotalTimeout,
    kMaxBytes,
    kMaxFiles,
    kMinFree,
    kRetries,
    kKeep,
    kJson,
    kOnFailure,
    kOnChange,
    kPush,
    kBranch,
    kSshKey,
    kQuiet
};

// The table has to end with the entry of nulls, which is how getopt's long options mark their end.
const option kOptions[] = {
    {"ini", required_argument, nullptr, kIni},
    {"host", required_argument, nullptr, kHost},
    {"out", required_argument, nullptr, kOut},
    {"command", required_argument, nullptr, kCommand},
    {"prompt", required_argument, nullptr, kPrompt},
    {"jobs", required_argument, nullptr, kJobs},
    {"timeout", required_argument, nullptr, kTimeout},
    {"total-timeout", required_argument, nullptr, kTotalTimeout},
    {"max-bytes", required_argument, nullptr, kMaxBytes},
    {"max-files", required_argument, nullptr, kMaxFiles},
    {"min-free", required_argument, nullptr, kMinFree},
    {"retries", required_argument, nullptr, kRetries},
    {"keep", required_argument, nullptr, kKeep},
    {"json", required_argument, nullptr, kJson},
    {"on-failure", required_argument, nullptr, kOnFailure},
    {"on-change", required_argument, nullptr, kOnChange},
    {"push", required_argument, nullptr, kPush},
    {"branch", required_argument, nullptr, kBranch},
    {"ssh-key", required_argument, nullptr, kSshKey},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& problem) {
    std::vector<std::string> words = arguments;
    // The reader expects the program's name in front, as in main's argv, and the arguments come
    // without it.
    words.insert(words.begin(), "vosta-backup");
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not grow or be changed once these
    // pointers are taken.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    Options options;
    tools::OptionReader reader(static_cast<int>(words.size()), argv.data(), "h", kOptions);
    for (tools::ParsedArgument parsed = reader.Next(); parsed.kind != tools::ParsedArgument::Kind::End;
         parsed = reader.Next()) {
        if (parsed.kind == tools::ParsedArgument::Kind::Operand) {
            problem = "unknown option " + std::string(parsed.value);
            return std::nullopt;
        }
        if (parsed.kind == tools::ParsedArgument::Kind::Unknown) {
            problem = "unknown option " + parsed.text;
            return std::nullopt;
        }
        if (parsed.kind == tools::ParsedArgument::Kind::MissingValue) {
            problem = "missing value after " + parsed.text;
            return std::nullopt;
        }
        if (parsed.id == 'h') {
            options.help = true;
            // Help ends the parsing at once, so it works without --out or a controller; a mistake
            // that comes before it on the line is still reported.
            return options;
        }
        if (parsed.id == kQuiet) {
            options.quiet = true;
            continue;
        }
        const std::string& arg = parsed.text;  // the option as written, in full
        const std::string value = parsed.value;
        // Reads value as a number within the bounds into a field of whatever integer type, or sets
        // the problem and returns false. The cast loses nothing as long as the bounds given fit
        // the field, so keep to that when adding an option.
        auto numberIn = [&](long low, long high, auto& field) {
            long number = 0;
            if (!tools::ParseBoundedNumber(value.c_str(), low, high, number)) {
                problem = arg + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                          ", not \"" + value + "\"";
                return false;
            }
            field = static_cast<std::remove_reference_t<decltype(field)>>(number);
            return true;
        };
        switch (parsed.id) {
            case kIni:
                options.ini = value;
                break;
            case kHost:
                options.hosts.push_back(value);
                break;
            case kOut:
                options.out = value;
                break;
            case kCommand:
                options.command = value;
                break;
            case kPrompt:
                options.prompt = value;
                break;
            case kJson:
                options.json = value;
                break;
            case kOnFailure:
                options.onFailure = value;
                break;
            case kOnChange:
                options.onChange = value;
                break;
            case kPush:
                options.push = value;
                break;
            case kBranch:
                options.branch = value;
                break;
            case kSshKey:
                options.sshKey = value;
                break;
            case kJobs:
                if (!numberIn(1, 256, options.jobs)) return std::nullopt;
                break;
            case kTimeout:
                if (!numberIn(1, 86400, options.timeoutSeconds)) return std::nullopt;
                break;
            case kTotalTimeout:
                if (!numberIn(1, 604800, options.totalSeconds)) return std::nullopt;
                break;
            case kMaxBytes:
                // The shift needs a long of 64 bits, as does the one for --min-free.
                if (!numberIn(1, 1L << 50, options.maxBytes)) return std::nullopt;
                break;
            case kMaxFiles:
                if (!numberIn(1, 1000000, options.maxFiles)) return std::nullopt;
                break;
            case kMinFree:
                if (!numberIn(0, 1L << 60, options.minFree)) return std::nullopt;
                break;
            case kRetries:
                if (!numberIn(0, 100, options.retries)) return std::nullopt;
                break;
            case kKeep:
                if (!numberIn(1, 100000, options.keep)) return std::nullopt;
                break;
        }
        // This covers the text options, whose cases store the value unchecked. It also guarantees
        // that the prompt has a first character, which the check of options.prompt.front() below
        // relies on.
        if (value.empty()) {
            problem = arg + " takes a value that is not empty";
            return std::nullopt;
        }
    }

    if (options.out.empty()) {
        problem = "--out DIR is required: the folder the backups go to";
        return std::nullopt;
    }
    // The two sides are equal when both sources are missing or both are given; just one of them
    // has to be there.
    if (options.ini.empty() == options.hosts.empty()) {
        problem = options.ini.empty() ? "no controllers: give --ini FILE or --host ADDR"
                                      : "give either --ini FILE or --host ADDR, not both";
        return std::nullopt;
    }
    if (!options.sshKey.empty() && options.push.empty()) {
        problem = "--ssh-key " + options.sshKey + ": no --push REMOTE to use the key for";
        return std::nullopt;
    }
    // The search from position 1 finds anything but a space after the first character: "> "
    // passes, ">>" and " >" do not. The whole prompt may be at most 8 characters long.
    if (!PrintableAscii(options.prompt) || options.prompt.front() == ' ' ||
        options.prompt.find_first_not_of(' ', 1) != std::string::npos || options.prompt.size() > 8) {
        problem = "--prompt \"" + options.prompt +
                  "\": one printable character, perhaps followed by spaces (the terminal reads the command "
                  "from the second column of the row)";
        return std::nullopt;
    }
    if (!PrintableAscii(options.command)) {
        problem = "--command takes printable ASCII characters only";
        return std::nullopt;
    }
    return options;
}

std::optional<Controller> ParseHost(const std::string& text, std::string& problem) {
    Controller controller;
    std::string address = text;
    if (const size_t equals = text.find('='); equals != std::string::npos) {
        address = text.substr(0, equals);
        controller.name = text.substr(equals + 1);
        if (controller.name.empty()) {
            problem = "--host " + text + ": empty name after \"=\"";
            return std::nullopt;
        }
    }
    // The last colon starts the port. With "a:b:23" the address left is "a:b", which
    // AddressProblem refuses for its colon.
    if (const size_t colon = address.rfind(':'); colon != std::string::npos) {
        long port = 0;
        if (!tools::ParseBoundedNumber(address.substr(colon + 1).c_str(), 1, 65535, port)) {
            problem = "--host " + text + ": the port is a number from 1 to 65535";
            return std::nullopt;
        }
        controller.port = static_cast<int>(port);
        address.resize(colon);
    }
    if (address.empty() || !PrintableAscii(address) || address.find(' ') != std::string::npos) {
        problem = "--host " + text + ": no address";
        return std::nullopt;
    }
    if (const std::string why = AddressProblem(address); !why.empty()) {
        problem = "--host " + text + ": " + why;
        return std::nullopt;
    }
    controller.address = address;
    return controller;
}

std::string AddressProblem(const std::string& address) {
    const std::string why = "\"" + Printable(address) + "\" is not an IPv4 address or a host name";
    if (address.empty() || address.size() > 253) return why;
    // Labels of letters, digits and "-" (neither first nor last), joined by ".".
    bool allDigitsAndDots = true;
    size_t labelStart = 0;
    // The loop runs one step past the end, where a "." is assumed, so that the last label is
    // checked like the others. An address that ends in a dot is refused, because the label after
    // the dot is empty.
    for (size_t at = 0; at <= address.size(); ++at) {
        const char c = at < address.size() ? address[at] : '.';
        if (c == '.') {
            const size_t length = at - labelStart;
            // The length is tested first, which keeps both index accesses inside a label of at
            // least one character.
            if (length == 0 || length > 63 || address[labelStart] == '-' || address[at - 1] == '-') return why;
            labelStart = at + 1;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-') return why;
        if (!digit) allDigitsAndDots = false;
    }
    // Numbers only: a dotted IPv4 address of four numbers from 0 to 255, nothing else.
    if (allDigitsAndDots) {
        int parts = 0;
        for (size_t at = 0; at < address.size();) {
            // For the last number find gives npos, which min turns into the end of the address.
            const size_t dot = std::min(address.find('.', at), address.size());
            const std::string part = address.substr(at, dot - at);
            if (part.size() > 3 || std::stoi(part) > 255) return why;
            ++parts;
            at = dot + 1;
        }
        if (parts != 4) return why;
    }
    return {};
}

std::string OwnerOf(const Controller& controller) { return controller.address + ":" + std::to_string(controller.port); }

// Works in three steps: drop the duplicates, give back the folders already owned, then place the
// rest in the order of the list. On false the list has already lost its duplicates and some
// folders may be set, so it is not fit for use.
bool AssignFolders(std::vector<Controller>& controllers, const std::string& outFolder,
                   std::vector<std::string>& duplicates, std::string& problem) {
    std::vector<Controller> unique;
    std::set<std::pair<std::string, int>> seen;
    for (Controller& controller : controllers) {
        // Addresses are compared as text, so a host name and its IPv4 address count as two
        // controllers. The first entry wins, and with it its name.
        if (!seen.insert({controller.address, controller.port}).second) {
            duplicates.push_back(controller.address + ":" + std::to_string(controller.port));
            continue;
        }
        unique.push_back(std::move(controller));
    }
    controllers = std::move(unique);

    namespace fs = std::filesystem;
    std::set<std::string> taken;
    // Whether the folder may be the controller's: not given to another of
    // this run, and on the disk either missing, its own, or naming no one.
    // A folder of the same address on another port is the controller's too
    // (a PortNo changed for the whole plant), unless its own controller is listed.
    std::set<std::string> owners;
    for (const Controller& controller : controllers) owners.insert(OwnerOf(controller));
    auto mayTake = [&](const Controller& controller, const std::string& folder) {
        if (taken.count(folder) != 0) return false;
        const std::optional<std::string> owner = ReadFolderOwner(fs::path(outFolder) / fs::u8path(folder));
        if (!owner || owner->empty() || *owner == OwnerOf(controller)) return true;
        return owner->substr(0, owner->rfind(':')) == controller.address && owners.count(*owner) == 0;
    };
    // Gives the possible folder names from the plainest to the most specific: the base, the base
    // with the address, and the base with address and port. Both passes below try them in this
    // order.
    auto candidates = [](const Controller& controller) {
        const std::string base = SafeFolderName(controller.name.empty() ? controller.address : controller.name);
        std::vector<std::string> names{base};
        // The address tells them apart, and the port when the address does not.
        for (const std::string& suffix :
             {"-" + SafeFolderName(controller.address),
              "-" + SafeFolderName(controller.address) + "-" + std::to_string(controller.port)}) {
            // Only the base is shortened to fit the limit, never the suffix, since the suffix is
            // what tells two controllers apart. The cut counts bytes and may fall inside a UTF-8
            // character, so the shortened base goes through SafeFolderName again.
            const size_t room = suffix.size() < kMaxDiskFolderName ? kMaxDiskFolderName - suffix.size() : 0;
            names.push_back(SafeFolderName(SafeFolderName(base.substr(0, room)) + suffix));
        }
        return names;
    };
    // A folder already made for a controller is its own before anything else is given out.
    std::vector<bool> placed(controllers.size(), false);
    // This pass has to come first. A controller whose own folder carries its address would
    // otherwise move to the plain name as soon as that is free, and leave its earlier backups
    // behind.
    for (size_t i = 0; i < controllers.size(); ++i) {
        for (const std::string& folder : candidates(controllers[i])) {
            const std::optional<std::string> owner = ReadFolderOwner(fs::path(outFolder) / fs::u8path(folder));
            if (owner && *owner == OwnerOf(controllers[i]) && taken.insert(folder).second) {
                controllers[i].folder = folder;
                placed[i] = true;
                break;
            }
        }
    }
    // The controllers without a folder of their own follow in list order, so of two new ones with
    // the same name the first gets the plain name and the second the one with its address.
    for (size_t i = 0; i < controllers.size(); ++i) {
        if (placed[i]) continue;
        for (const std::string& folder : candidates(controllers[i])) {
            if (mayTake(controllers[i], folder)) {
                taken.insert(folder);
                controllers[i].folder = folder;
                placed[i] = true;
                break;
            }
        }
        if (!placed[i]) {
            problem = "two controllers would share the folder " + candidates(controllers[i]).back() +
                      "; give them distinct names";
            return false;
        }
    }
    // The typed names are derived last, once every folder is final.
    for (Controller& controller : controllers) controller.typedFolder = TypedFolderName(controller.folder);
    return true;
}

// With the folder "cell1/", "save backup.as" becomes "save cell1/backup.as": the file name starts
// at offset 5, and the folder goes in there. The rest of the command, spaces included, stays as it
// was.
std::string CommandWithFolder(const std::string& command, const std::string& folder, std::string& problem) {
    const auto words = Words(command);
    if (words.empty()) {
        problem = "--command is empty";
        return {};
    }
    // The first word is the command itself and is never taken for the file.
    for (size_t i = 1; i < words.size(); ++i) {
        const auto& [at, word] = words[i];
        if (word.front() == '/') continue;  // an option of the command
        if (word.front() == '=') break;     // what follows "=" is no file of the PC
        // Such a name would point to another place than a file directly in the controller's
        // folder. A word that starts with "/" doesn't get here, as it was passed over as an
        // option.
        if (word.find('/') != std::string::npos || word.find('\\') != std::string::npos || word == "." ||
            word == "..") {
            problem = "--command: the file name \"" + word + "\" must be bare; the backup gives it its folder";
            return {};
        }
        // Returning here means that only the first file name gets the folder; later words are
        // neither checked nor changed.
        return command.substr(0, at) + folder + command.substr(at);
    }
    problem = "--command \"" + command + "\" names no file to save into";
    return {};
}

}  // namespace vosta::backup
