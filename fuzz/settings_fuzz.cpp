// The settings file, which a user may edit by hand. Two kinds of input, told
// apart by the first byte:
//
// even: the INI layer. Any file content, then reads and writes of any
//   section, key and value. A write never loses another key or section;
//   after a write that succeeds the value reads back exactly as written,
//   and a write that fails leaves the file as it was. Writes of the
//   program's own names with values a setting can hold always succeed.
//     bytes 1-2   content length, 16-bit little-endian, then the content
//     then ops    op byte (bit 0: write, bit 1 with a read: ReadInt),
//                 section, key, value: each a length byte and that many
//                 bytes; a name length of 0x80 or more picks one of the
//                 program's names, a value length of 0xF0 or more a value
//                 from a short list of awkward ones
//
// odd: the program's settings. The rest is the file; everything the
//   program reads at start-up is read, written back as at exit, and read
//   again: the same values, all within their bounds.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/SettingsFileName.h"
#include "ini/IniText.h"
#include "ini/SettingsKeys.h"
#include "posix/IniProfile.h"
#include "settings/SettingsFile.h"
#include "settings/TerminalSettings.h"
#include "settings/WindowPosSettings.h"
#include "support/FuzzCheck.h"
#include "support/FuzzWorld.h"
#include "text/CodePage932.h"
#include "view/FontDescription.h"

using namespace vosta;
using namespace vosta::fuzz;

namespace {

const char* const kSections[] = {kSectionSettings, kSectionFont, "settings", "FONT", "Other", ""};
const char* const kKeys[] = {kLanguageKey,   kPortKey,          kHostAddressKey,        kHostNameKey,
                             kHostPortKey,   kWindowPosKey,     kFontHeightKey,         kFontWeightKey,
                             kFontItalicKey, kFontUnderlineKey, kFontPitchAndFamilyKey, kFontFaceNameKey,
                             "IPAddress(0)", "IPName(0)",       "IPAddress(255)",       "ipname(17)"};
const char* const kAwkwardValues[] = {"",     " ",      "  padded  ", "\"quoted\"", "'single'", "\"",
                                      "\"\"", "a\"b\"", "x;y",        "[Font]",     "k=v",      "\x83\x8d\x83\x7b",
                                      "\x83", "tab\t",  "\"\" a \"\""};

std::string ReadAll(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes as text for a report: \xNN for the unprintable.
std::string Escaped(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The sections and the (section, key) pairs a text names, roughly as a reader
// would see them; only used to choose what to look up before and after a write.
struct Names {
    std::vector<std::string> sections;
    std::vector<std::pair<std::string, std::string>> pairs;
};

Names NamesIn(std::string_view text) {
    Names names;
    std::optional<std::string> section;
    for (size_t at = 0; at < text.size();) {
        const size_t lf = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, lf - at));
        at = lf + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            for (size_t i = 1; i < line.size(); ++i) {
                if (IsDBCSLeadByte(static_cast<uint8_t>(line[i])) && i + 1 < line.size()) {
                    ++i;
                } else if (line[i] == ']') {
                    section = std::string(Trim(line.substr(1, i - 1)));
                    names.sections.push_back(*section);
                    break;
                }
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && section)
            names.pairs.emplace_back(*section, std::string(Trim(line.substr(0, eq))));
    }
    return names;
}

std::optional<std::string> ValueIn(std::string_view text, const std::string& section, const std::string& key) {
    const std::optional<std::string_view> value = FindIniValue(text, section, key);
    if (!value) return std::nullopt;
    return std::string(*value);
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    std::string Name(const char* const* table, size_t count, bool& fromTable) {
        const uint8_t length = Byte();
        fromTable = length >= 0x80;
        if (fromTable) return table[(length & 0x7F) % count];
        const std::string name = Bytes(length);
        return name.substr(0, name.find('\0'));  // names reach the settings file as C strings
    }
    std::string Value(bool& awkward) {
        const uint8_t length = Byte();
        awkward = length >= 0xF0;
        if (awkward) return kAwkwardValues[(length - 0xF0) % std::size(kAwkwardValues)];
        return Bytes(length);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void CheckWrite(const std::string& path, const std::string& section, const std::string& key, const std::string& value,
                bool programNames) {
    bool existedBefore = false;
    const std::string before = ReadAll(path, existedBefore);
    const bool ok = IniWriteString(path, section.c_str(), key.c_str(), value);
    bool existsAfter = false;
    const std::string after = ReadAll(path, existsAfter);

    const bool plainValue = value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    if (programNames && plainValue) FUZZ_CHECK(ok, "a setting the program writes is always stored");
    if (!ok) {
        FUZZ_CHECK(existsAfter == existedBefore && after == before, "a refused write leaves the file as it was");
        return;
    }
    const std::string readBack =
        IniReadString(path, section.c_str(), key.c_str(), "\x01 not there", static_cast<int>(value.size()) + 2);
    if (readBack != value) {
        std::fprintf(stderr, "[%s] %s = \"%s\" reads back as \"%s\"\n", Escaped(section).c_str(), Escaped(key).c_str(),
                     Escaped(value).c_str(), Escaped(readBack).c_str());
    }
    FUZZ_CHECK(readBack == value, "the value reads back as written");
    const Names old = NamesIn(before);
    for (const auto& [s, k] : old.pairs) {
        if (IniNamesEqual(s, section) && IniNamesEqual(k, key)) continue;
        if (ValueIn(after, s, k) != ValueIn(before, s, k)) {
            std::fprintf(stderr,
                         "writing [%s] %s = \"%s\" changed [%s] %s from \"%s\" to \"%s\"\nbefore:\n%s\nafter:\n%s\n",
                         Escaped(section).c_str(), Escaped(key).c_str(), Escaped(value).c_str(), Escaped(s).c_str(),
                         Escaped(k).c_str(), Escaped(ValueIn(before, s, k).value_or("(none)")).c_str(),
                         Escaped(ValueIn(after, s, k).value_or("(none)")).c_str(), Escaped(before).c_str(),
                         Escaped(after).c_str());
        }
        FUZZ_CHECK(ValueIn(after, s, k) == ValueIn(before, s, k), "a write never loses or changes another key");
    }
    const Names now = NamesIn(after);
    for (const std::string& s : old.sections) {
        bool kept = false;
        for (const std::string& t : now.sections) kept = kept || t == s;
        FUZZ_CHECK(kept, "a write never loses a section");
    }
    // The same write again changes nothing.
    FUZZ_CHECK(IniWriteString(path, section.c_str(), key.c_str(), value), "the same write succeeds again");
    bool stillExists = false;
    FUZZ_CHECK(ReadAll(path, stillExists) == after, "and leaves the same file");
}

void RunIniOperations(const std::string& path, const uint8_t* data, size_t size) {
    Reader in(data, size);
    const size_t contentLength = in.Byte() | (in.Byte() << 8);
    const std::string content = in.Bytes(contentLength);
    if (content.empty() && (contentLength & 1)) {
        ::unlink(path.c_str());  // no file at all
    } else {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    for (int op = 0; op < 16 && !in.Done(); ++op) {
        const uint8_t kind = in.Byte();
        bool sectionFromTable = false, keyFromTable = false, awkward = false;
        const std::string section = in.Name(kSections, std::size(kSections), sectionFromTable);
        const std::string key = in.Name(kKeys, std::size(kKeys), keyFromTable);
        const std::string value = in.Value(awkward);
        if (kind & 1) {
            CheckWrite(path, section, key, value, sectionFromTable && keyFromTable);
        } else if (kind & 2) {
            (void)IniReadInt(path, section.c_str(), key.c_str(), 7);
        } else {
            const int maximum = static_cast<int>(value.size()) - 1;
            const std::string read = IniReadString(path, section.c_str(), key.c_str(), value.c_str(), maximum);
            FUZZ_CHECK(read.size() < static_cast<size_t>(std::max(maximum, 1)), "a read fits its buffer");
            FUZZ_CHECK(read.find('\0') == std::string::npos, "a read holds no NUL");
        }
    }
}

struct ProgramSettings {
    Language language = Language::English;
    std::string port;
    std::optional<WindowPlacementFields> placement;
    LogFont font = BuiltInLogFont();
    std::string address, name;
    int hostPort = 0;
};

ProgramSettings ReadProgramSettings(const SettingsFile& settings) {
    ProgramSettings s;
    TerminalDocument doc;
    ReadDocumentSettings(settings, doc, s.language);
    s.port = doc.serialPort;
    s.placement = ReadWindowPos(settings);
    ReadFontSettings(settings, kSectionFont, s.font);
    ReadCurrentHost(settings, s.address, s.name, s.hostPort);

    FUZZ_CHECK(s.port == "COM1" || s.port == "COM2" || s.port == "COM3" || s.port == "COM4", "one of the four ports");
    FUZZ_CHECK(::strnlen(s.font.faceName, kFaceNameSize) < kFaceNameSize, "the face name ends within its field");
    FUZZ_CHECK(s.address.size() < kHostReadSize && s.name.size() < kHostReadSize, "the host fits its buffers");
    return s;
}

void WriteProgramSettings(const SettingsFile& settings, const ProgramSettings& s) {
    // The order of the exit: frame, view, document.
    if (s.placement) WriteWindowPos(settings, *s.placement, false);
    WriteFontSettings(settings, kSectionFont, s.font);
    WriteCurrentHost(settings, s.address, s.name, s.hostPort);
    TerminalDocument doc;
    std::memcpy(doc.serialPort, s.port.c_str(), s.port.size() + 1);
    WriteDocumentSettings(settings, doc, s.language);
}

bool SameFont(const LogFont& a, const LogFont& b) {
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.pitchAndFamily == b.pitchAndFamily && std::strcmp(a.faceName, b.faceName) == 0;
}

void RunProgramRoundTrip(const std::string& directory, const uint8_t* data, size_t size) {
    IniFileStore store;
    const SettingsFile settings = SettingsFile::InDirectory(store, directory, kSettingsFileName);
    std::ofstream(settings.SettingsFilePath(), std::ios::binary | std::ios::trunc)
        << std::string_view(reinterpret_cast<const char*>(data), size);

    const ProgramSettings first = ReadProgramSettings(settings);
    WriteProgramSettings(settings, first);
    FUZZ_CHECK(settings.ReadString(kSectionSettings, kLanguageKey, "", 8) ==
                   (first.language == Language::Japanese ? "0" : "1"),
               "the language is stored as 0 or 1");
    const ProgramSettings second = ReadProgramSettings(settings);

    FUZZ_CHECK(second.language == first.language && second.port == first.port, "language and port kept");
    FUZZ_CHECK(second.placement.has_value() == first.placement.has_value(), "a placement that was read is read again");
    if (first.placement) {
        WindowPlacementFields expected = *first.placement;
        expected.flags = 0;  // a window that is not maximized at exit
        FUZZ_CHECK(FormatWindowPos(*second.placement) == FormatWindowPos(expected), "the placement kept");
    }
    FUZZ_CHECK(SameFont(second.font, first.font), "the font kept");
    FUZZ_CHECK(second.address == first.address && second.name == first.name && second.hostPort == first.hostPort,
               "the current host kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string directory = FuzzWorld::Get().SettingsDirectory();
    if (data[0] & 1) {
        RunProgramRoundTrip(directory, data + 1, size - 1);
    } else {
        RunIniOperations(directory + "/fuzz.INI", data + 1, size - 1);
    }
    return 0;
}
