/*
 * Turns controller names and local times into folder names, reads such names back, and measures,
 * syncs and swaps folders of saved files. It holds no state of its own, so each answer comes from
 * its arguments, the local time zone or what is on the disk at that moment. For a good save the
 * run calls MeasureFolder, SyncFolder and then ReplaceFolder, so the files are synced before they
 * take the controller's name. For a failed one FreeStamp picks an unused name by way of
 * ListBackups, which keeps only the folders ParseBackupFolder accepts.
 */
#include "BackupFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <tuple>

namespace vosta::backup {
namespace {

bool SafeByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// YYYY-MM-DD_HHMMSS
bool IsStamp(std::string_view text) {
    // The length is tested first, which keeps the fixed positions after it in range. Only the
    // shape counts, not the calendar: month 99 passes.
    return text.size() == 17 && Digits(text.substr(0, 4)) && text[4] == '-' && Digits(text.substr(5, 2)) &&
           text[7] == '-' && Digits(text.substr(8, 2)) && text[10] == '_' && Digits(text.substr(11, 6));
}

// Stamps are zero-padded to a fixed width, so their text order is their time order. The sequence
// compares as a number, which puts _10 after _2; the name settles what is left, such as a failed
// and a partial folder of one stamp.
bool Older(const BackupFolder& a, const BackupFolder& b) {
    return std::tie(a.stamp, a.sequence, a.name) < std::tie(b.stamp, b.sequence, b.name);
}

}  // namespace

std::string SafeFolderName(std::string_view name) {
    std::string safe;
    for (size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // A byte that cannot begin a character, such as a stray continuation byte, gets length 0
        // and is treated as broken.
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        bool whole = length > 0 && at + length <= name.size();
        for (size_t i = 1; whole && i < length; ++i) whole = (static_cast<unsigned char>(name[at + i]) & 0xC0) == 0x80;
        // Overlong two-byte forms hide ASCII characters such as "/".
        if (whole && length == 2 && lead < 0xC2) whole = false;
        // A broken sequence uses up one byte only, so a good character right behind it survives:
        // E2 82 41 becomes "__A".
        const size_t taken = whole ? length : 1;
        // Tested before anything is added, so a character is never split: with 199 bytes kept, a
        // two-byte character ends the name at 199.
        if (safe.size() + taken > kMaxDiskFolderName) break;
        if (!whole || lead < 0x20 || lead == 0x7F || lead == '/') {
            safe += '_';
        } else {
            safe.append(name.substr(at, length));
        }
        at += taken;
    }
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';
    return safe;
}

std::string TypedFolderName(std::string_view name) {
    std::string safe;
    // Cutting before replacing is enough, as each byte gives exactly one: a two-byte letter
    // becomes "__".
    for (const char c : name.substr(0, kMaxFolderName)) safe += SafeByte(c) ? c : '_';
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';
    return safe;
}

std::optional<std::string> ReadFolderOwner(const std::filesystem::path& controllerFolder) {
    std::error_code error;
    if (!std::filesystem::is_directory(controllerFolder, error)) return std::nullopt;
    std::ifstream in(controllerFolder / kOwnerFile, std::ios::binary);
    std::string owner;
    // A missing or unreadable owner file leaves the text empty, which callers can tell from the
    // missing folder above.
    if (in) std::getline(in, owner);
    return owner;
}

bool WriteFolderOwner(const std::filesystem::path& controllerFolder, const std::string& owner) {
    const std::filesystem::path file = controllerFolder / kOwnerFile;
    std::error_code error;
    // An existing file counts as success whatever it names, so the first owner written stays.
    if (std::filesystem::exists(file, error)) return true;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << owner << "\n";
    // Without the flush, a full disk might show only when the stream closes, after the result was
    // taken.
    out.flush();
    return static_cast<bool>(out);
}

std::string Stamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<BackupFolder> ParseBackupFolder(std::string_view name) {
    BackupFolder folder;
    folder.name = std::string(name);
    std::string_view rest = name;
    // At most one suffix comes off: "2024-05-01_120000_2.failed" gives kind Failed, then the
    // stamp, then sequence 2.
    for (const auto& [suffix, kind] : {std::pair{kPartialSuffix, BackupFolder::Kind::Partial},
                                       std::pair{kFailedSuffix, BackupFolder::Kind::Failed}}) {
        const std::string_view text(suffix);
        if (rest.size() > text.size() && rest.substr(rest.size() - text.size()) == text) {
            rest.remove_suffix(text.size());
            folder.kind = kind;
            break;
        }
    }
    if (rest.size() < 17 || !IsStamp(rest.substr(0, 17))) return std::nullopt;
    folder.stamp = std::string(rest.substr(0, 17));
    rest.remove_prefix(17);
    if (!rest.empty()) {
        // _n with n from 2 to kMaxSequence, no leading zero
        if (rest.size() < 2 || rest.size() > 3 || rest[0] != '_' || !Digits(rest.substr(1)) || rest[1] == '0') {
            return std::nullopt;
        }
        // At most two digits get here, so the conversion cannot overflow. "_1" is refused because
        // the first folder of a stamp carries no number.
        folder.sequence = std::stoi(std::string(rest.substr(1)));
        if (folder.sequence < 2) return std::nullopt;
    }
    return folder;
}

std::vector<BackupFolder> ListBackups(const std::filesystem::path& controllerFolder) {
    std::vector<BackupFolder> backups;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(controllerFolder, error)) {
        std::error_code typeError;
        // is_directory follows links, hence the separate test that leaves out a link to a folder.
        if (!entry.is_directory(typeError) || entry.is_symlink(typeError)) continue;
        if (auto folder = ParseBackupFolder(entry.path().filename().string())) backups.push_back(std::move(*folder));
    }
    std::sort(backups.begin(), backups.end(), Older);
    return backups;
}

std::string FreeStamp(const std::filesystem::path& controllerFolder, const std::string& stamp) {
    const std::vector<BackupFolder> backups = ListBackups(controllerFolder);
    for (int sequence = 1; sequence <= kMaxSequence; ++sequence) {
        // The kind is not compared, so a failed folder blocks its stamp too. With the plain stamp
        // and _3 present, the answer is _2.
        const bool taken = std::any_of(backups.begin(), backups.end(), [&](const BackupFolder& folder) {
            return folder.stamp == stamp && folder.sequence == sequence;
        });
        if (!taken) return sequence == 1 ? stamp : stamp + "_" + std::to_string(sequence);
    }
    return {};
}

std::optional<FolderSize> MeasureFolder(const std::filesystem::path& folder) {
    FolderSize size;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const auto bytes = entry.file_size(typeError);
        // One unreadable size voids the whole measure instead of giving a total that is too low.
        if (typeError) return std::nullopt;
        ++size.files;
        size.bytes += static_cast<long long>(bytes);
    }
    if (error) return std::nullopt;
    return size;
}

std::string ReplaceFolder(const std::filesystem::path& complete, const std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::path old = complete.string() + ".old";
    // A rename cannot replace a folder that has files in it, so a leftover from an earlier swap
    // has to go first.
    std::filesystem::remove_all(old, error);
    if (std::filesystem::exists(target, error)) {
        std::filesystem::rename(target, old, error);
        if (error) return "cannot move the previous backup of " + target.string() + " aside: " + error.message();
    }
    std::filesystem::rename(complete, target, error);
    if (error) {
        std::error_code back;
        // The way back reports into its own variable, so the message below still gives the reason
        // the first rename failed.
        std::filesystem::rename(old, target, back);
        return "cannot name the backup " + target.string() + ": " + error.message();
    }
    // The new name is to reach the disk before the old copy is deleted. A relative target of one
    // part has an empty parent, which stands for the working directory.
    SyncFolder(target.parent_path().empty() ? "." : target.parent_path());
    std::filesystem::remove_all(old, error);
    return {};
}

bool SyncFolder(const std::filesystem::path& folder) {
    auto sync = [](const std::filesystem::path& path, int flags) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        if (fd < 0) return false;
        const bool synced = ::fsync(fd) == 0;
        // close comes first in the expression so that the descriptor is released even when fsync
        // failed.
        return ::close(fd) == 0 && synced;
    };
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && !sync(entry.path(), O_RDONLY)) return false;
    }
    // The folder goes last: syncing a file does not by itself put its directory entry on the disk.
    return !error && sync(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace vosta::backup
