#include "transfer/CommandInterception.h"

#include <cstdint>
#include <cstring>

#include "text/ControlBytes.h"
#include "text/PathSplit.h"

namespace vosta {

const CommandEntry kCommandTable[15] = {
    {0, "save", 2},        {1, "vsave", 5},    {2, "vsavepro", 6}, {3, "vsavecal", 6}, {4, "zbsave", 6},
    {5, "load", 2},        {6, "vload", 5},    {7, "vloadpro", 6}, {8, "vloadcal", 6}, {9, "zbload", 6},
    {10, "fdirectory", 3}, {11, "fdelete", 4}, {12, "format", 6},  {13, "zsrvdl", 5},  {-1, nullptr, 0},
};

namespace {

constexpr uint8_t kPrompt = '>';

// Every part of the rewritten line comes from the examined characters plus at
// most one inserted space per "=", so it fits with room to spare.
constexpr int kSpacedSize = 2 * kInterceptExaminedLength + 1;
constexpr int kRewrittenSize = 256;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The words of a text, split at spaces only; runs of spaces count as one.
class Words {
public:
    Words(const char* text, size_t length) : at_(text), end_(text + length) {}
    bool Next(std::string_view& word) {
        while (at_ < end_ && *at_ == ' ') ++at_;
        if (at_ == end_) return false;
        const char* start = at_;
        while (at_ < end_ && *at_ != ' ') ++at_;
        word = std::string_view(start, static_cast<size_t>(at_ - start));
        return true;
    }

private:
    const char* at_;
    const char* end_;
};

// A fixed text that refuses what does not fit.
template <int Size>
class FixedText {
public:
    bool Append(std::string_view part) {
        if (part.empty()) return true;  // an empty view may hold no pointer for memcpy
        if (part.size() > static_cast<size_t>(Size - 1) - length_) return false;
        std::memcpy(bytes_ + length_, part.data(), part.size());
        length_ += part.size();
        bytes_[length_] = 0;
        return true;
    }
    const char* Data() const { return bytes_; }
    size_t Length() const { return length_; }

private:
    char bytes_[Size] = {};
    size_t length_ = 0;
};

// A word that does not begin with "/" is a file argument ("/" starts an
// option on the controller's command line); so is an absolute path, a "/"
// with a further "/" after it.
bool IsFileArgument(std::string_view word) {
    if (word.empty()) return false;
    if (word[0] != '/') return true;
    return word.find('/', 1) != std::string_view::npos;
}

// Splits the file argument. Fills the directory to report and the bare name
// (name and extension) that replaces the word. False when it is not to be
// intercepted: no name part, a part wider than its limit, a directory that
// does not fit the output, "~/" with no home directory known.
bool TakeFileArgument(std::string_view word, const char* homeDirectory, FixedText<kTransferDirectorySize>& directory,
                      std::string_view& bareName) {
    const PathParts parts = SplitPath(word);
    if (parts.name.empty()) return false;
    if (parts.directory.size() > static_cast<size_t>(kFileDirectoryWidth) ||
        parts.name.size() > static_cast<size_t>(kFileNameWidth) ||
        parts.extension.size() > static_cast<size_t>(kFileExtensionWidth)) {
        return false;  // not cut: the typed line goes to the controller unchanged
    }
    // No drive letters here: an empty drive stays empty, and an empty
    // directory names the working directory.
    if (!directory.Append(parts.drive)) return false;
    std::string_view rest = parts.directory;
    if (parts.drive.empty() && rest.substr(0, 2) == "~/") {
        if (homeDirectory == nullptr || *homeDirectory == '\0') return false;
        std::string_view homeText(homeDirectory);
        while (!homeText.empty() && homeText.back() == '/') homeText.remove_suffix(1);
        if (!directory.Append(homeText)) return false;
        rest.remove_prefix(1);  // "~" gives way to the home directory; its "/" stays
    }
    if (!directory.Append(rest)) return false;
    // Name and extension end the word, one behind the other.
    bareName = std::string_view(parts.name.data(), parts.name.size() + parts.extension.size());
    return true;
}

// Ids 10 to 12: the controller is told CR LF, its answer up to ">" is read away.
int RefuseCommand(Words& words, ControllerIo& io, SecondsClock& clock) {
    std::string_view argument;
    if (words.Next(argument)) {
        std::string_view third;
        if (argument[0] == '=' || words.Next(third)) return -1;  // not intercepted
    }
    io.SendBuffer(kCrLf, sizeof kCrLf);
    WaitForByte(kPrompt, io, clock);
    return kUseFileManager;
}

}  // namespace

int LookupCommand(std::string_view word) {
    const size_t slash = word.find('/');
    const size_t n = slash == std::string_view::npos ? word.size() : slash;
    for (const CommandEntry* row = kCommandTable; row->id != -1; ++row) {
        if (n < static_cast<size_t>(row->minimumLength)) continue;
        if (n > std::strlen(row->keyword)) continue;  // the keyword's end meets a character of the word
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) same = AsciiLower(word[i]) == row->keyword[i];
        if (same) return row->id;
    }
    return -1;
}

int InterceptCommandLine(const char* line, char* outputDirectory, ControllerIo& io, SecondsClock& clock,
                         const char* homeDirectory) {
    outputDirectory[0] = 0;

    // At most the first 78 characters, up to the first LF.
    size_t length = ::strnlen(line, kInterceptExaminedLength);
    if (length == 0) return -1;
    if (const void* lf = std::memchr(line, kLf, length))
        length = static_cast<size_t>(static_cast<const char*>(lf) - line);

    // A space before every "=", so that a name written against it is a word.
    char spaced[kSpacedSize];
    size_t spacedLength = 0;
    for (size_t i = 0; i < length; ++i) {
        if (line[i] == '=') spaced[spacedLength++] = ' ';
        spaced[spacedLength++] = line[i];
    }

    // The first word is the command; the disk commands are refused.
    Words words(spaced, spacedLength);
    std::string_view word;
    if (!words.Next(word)) return -1;
    const int id = LookupCommand(word);
    if (id == -1) return -1;
    if (id >= kCommandFdirectory && id <= kCommandFormat) return RefuseCommand(words, io, clock);

    // The first word as typed, then every further word; the file argument
    // becomes its bare name.
    FixedText<kRewrittenSize> rewritten;
    FixedText<kTransferDirectorySize> directory;
    rewritten.Append(word);
    bool fileTaken = false;
    for (int position = 1; words.Next(word); ++position) {
        std::string_view out = word;
        if (!fileTaken && IsFileArgument(word)) {
            fileTaken = true;
            if (!TakeFileArgument(word, homeDirectory, directory, out)) return -1;
        }
        const char* separator = id == kCommandZbsave && position >= 2 ? "," : " ";
        if (!rewritten.Append(separator) || !rewritten.Append(out)) return -1;  // cannot happen: see kRewrittenSize
    }
    if (!rewritten.Append("\r\n")) return -1;

    // Cancel what the controller collected, send the new line, read its echo away.
    io.SendByte(kCan);
    io.SendBuffer(reinterpret_cast<const uint8_t*>(rewritten.Data()), static_cast<int>(rewritten.Length()));
    WaitForByte(kLf, io, clock);
    std::memcpy(outputDirectory, directory.Data(), directory.Length() + 1);
    return 0;
}

void WaitForByte(int b, ControllerIo& io, SecondsClock& clock) {
    const long long start = clock.Now();
    for (;;) {
        const long long now = clock.Now();
        // A controller that streams without b cannot hold the window.
        if (now - start >= kWaitForByteLimitSeconds) return;
        const int r = io.ReceiveByte();  // a signed byte: 0x80 and above come back negative
        if (r > 0 && r == b) return;
        if (r > 0) continue;          // discarded; only the limit in all applies
        if (now - start > 2) return;  // more than 2.0 seconds between the two readings
        // Nothing came: a short pause instead of a busy spin of the thread.
        io.PauseBetweenReads();
    }
}

}  // namespace vosta
