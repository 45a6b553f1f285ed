/*
 * Keeps programs as files in one folder and guards each access by name. Read and Write check the
 * name with IsValidName before they build a path from it, and List uses the same check to leave
 * out foreign files and temporaries. Write fills a temporary in the same folder and renames it
 * into place, and AddSamples stores its generated programs through Write.
 */
#include "ProgramStore.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "SimLog.h"

namespace vosta::sim {
namespace {

constexpr size_t kMaxName = 64;

// A "/" is not among these characters, so a valid name cannot lead into another folder.
bool NameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// A sample program of a few kilobytes of plain text in a made-up motion
// language: a pick-and-place cycle over a row of positions.
std::string SampleProgram(const std::string& title, int positions, int speed) {
    std::string text = "PROGRAM " + title + "\r\n";
    text += "  # " + title + ": pick parts from the feeder, place them on the pallet\r\n";
    text += "  SET SPEED " + std::to_string(speed) + "\r\n";
    text += "  GO HOME\r\n";
    for (int i = 1; i <= positions; ++i) {
        char line[200];
        // One part takes 125 characters plus four times the digits of i, so 133 for a two-digit
        // part, which fits the 200 bytes. Longer text would be cut off by snprintf.
        std::snprintf(line, sizeof line,
                      "  # part %d\r\n"
                      "  GO feeder\r\n  STRAIGHT pick%d\r\n  GRIP CLOSE\r\n  RETRACT 50\r\n"
                      "  GO place%d\r\n  STRAIGHT slot%d\r\n  GRIP OPEN\r\n  RETRACT 50\r\n",
                      i, i, i, i);
        text += line;
    }
    text += "  GO HOME\r\nEND PROGRAM\r\n";
    return text;
}

}  // namespace

bool ProgramStore::IsValidName(std::string_view name) {
    // The empty test must come before front(), which needs at least one character.
    if (name.empty() || name.size() > kMaxName || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), NameByte);
}

std::string ProgramStore::WithDefaultExtension(std::string name) {
    // A dot anywhere counts as an extension: "prog1" becomes "prog1.as", while "prog1.txt" stays
    // as it is.
    if (name.find('.') == std::string::npos) name += ".as";
    return name;
}

std::optional<std::string> ProgramStore::Read(const std::string& name, std::string* problem) const {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (!IsValidName(name)) return fail("not a program name: " + name);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder_ / name, error);
    // Tested ahead of the general error check, so that a missing program is reported as such and
    // not as unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return fail("no program " + name);
    // A folder opens as a stream but fails its first read, with an exception
    // that would end the whole simulator.
    if (error || status.type() != std::filesystem::file_type::regular) return fail("cannot read " + name);
    std::ifstream in(folder_ / name, std::ios::binary);
    if (!in) return fail("cannot read " + name);
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // A read error can surface as an exception from the stream buffer or as the bad state
        // tested below; both end in the same message.
        return fail("cannot read " + name);
    }
    if (in.bad()) return fail("cannot read " + name);
    return bytes;
}

bool ProgramStore::Write(const std::string& name, const std::string& bytes) const {
    if (!IsValidName(name)) return false;
    // Hidden names never pass IsValidName, so the temporary cannot clash
    // with a program and never shows in the list.
    const std::filesystem::path temp = folder_ / ("." + name + ".part" + std::to_string(::getpid()));
    {
        // A temporary left under the same name is emptied first. The inner block closes the stream
        // before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes must reach the file before the state is tested, or a full disk could go
        // unnoticed here. The one test also covers a failed open.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    // Renaming within one folder replaces an existing program in a single step, so a reader finds
    // either the old or the new content. If it fails, the old program is still in place.
    std::filesystem::rename(temp, folder_ / name, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        LogLine("cannot store " + name + ": " + error.message());
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::uintmax_t>> ProgramStore::List() const {
    std::vector<std::pair<std::string, std::uintmax_t>> programs;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code entryError;
        if (!IsValidName(name) || !entry.is_regular_file(entryError)) continue;
        const std::uintmax_t size = entry.file_size(entryError);
        // A file whose size cannot be had, for instance because it was just removed, is left out.
        if (!entryError) programs.emplace_back(name, size);
    }
    // Pairs compare by name first, byte by byte, so upper-case names come before lower-case ones.
    std::sort(programs.begin(), programs.end());
    return programs;
}

void ProgramStore::AddSamples() const {
    const std::pair<const char*, std::string> samples[] = {
        {"prog1.as", SampleProgram("prog1", 24, 60)},
        {"prog2.as", SampleProgram("prog2", 40, 35)},
    };
    for (const auto& [name, text] : samples) {
        std::error_code error;
        // Whatever already bears the name is left alone, so a sample changed by a load keeps its
        // changes.
        if (std::filesystem::exists(folder_ / name, error)) continue;
        if (!Write(name, text)) LogLine(std::string("cannot write sample ") + name);
    }
}

}  // namespace vosta::sim
