#pragma once
// The folders of the backups: DIR/NAME for the newest complete backup (the
// history keeps the older ones), DIR/.vosta/NAME.partial while one is being
// made and DIR/.vosta/NAME/STAMP.failed for what a failed one left. STAMP
// is the local time the failure was kept, YYYY-MM-DD_HHMMSS, with _2, _3,
// ... after it when that name is taken.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosta::backup {

// The longest folder name of a controller as typed at its prompt: with the
// stamp, the folder of a save must fit the 63 characters the terminal takes
// for a typed folder.
inline constexpr size_t kMaxFolderName = 32;
// The longest folder name of a controller on the disk, in bytes of UTF-8.
inline constexpr size_t kMaxDiskFolderName = 200;

// The file in a controller's folder that names the controller it belongs to.
inline constexpr const char* kOwnerFile = ".controller";

// The most backups of one controller begun within the same second.
inline constexpr int kMaxSequence = 99;
// The longest stamp: YYYY-MM-DD_HHMMSS_99.
inline constexpr size_t kMaxStampLength = 20;

inline constexpr const char* kPartialSuffix = ".partial";
inline constexpr const char* kFailedSuffix = ".failed";

// A controller's name (UTF-8) made a folder's name: every character is
// kept but those a file name cannot hold ("/", control characters, a byte
// that is no UTF-8) and a leading ".", which become "_"; cut to
// kMaxDiskFolderName bytes at a character's end.
std::string SafeFolderName(std::string_view name);

// The same folder's name as typed at the controller's prompt: ASCII
// letters, digits, ".", "-" and "_" are kept, every other byte becomes "_",
// and so does a leading "."; cut to kMaxFolderName bytes.
std::string TypedFolderName(std::string_view name);

// The controller a folder was made for (its kOwnerFile), empty when the
// folder names none; nothing when there is no such folder.
std::optional<std::string> ReadFolderOwner(const std::filesystem::path& controllerFolder);
// Names the folder's controller, once; false when it cannot be written.
bool WriteFolderOwner(const std::filesystem::path& controllerFolder, const std::string& owner);

// The local time as YYYY-MM-DD_HHMMSS.
std::string Stamp(std::time_t when);

struct BackupFolder {
    enum class Kind { Complete, Failed, Partial };
    std::string name;  // the folder's name in the controller's folder
    std::string stamp;
    int sequence = 1;  // 1 without a suffix, n for _n
    Kind kind = Kind::Complete;
};

// The folder's name taken apart, or nothing when it is none of ours.
std::optional<BackupFolder> ParseBackupFolder(std::string_view name);

// Every backup folder in a controller's folder, oldest first.
std::vector<BackupFolder> ListBackups(const std::filesystem::path& controllerFolder);

// The stamp, or the stamp with the first free _n after it, such that no
// folder of it exists yet, complete, failed or partial; empty when even
// _99 is taken.
std::string FreeStamp(const std::filesystem::path& controllerFolder, const std::string& stamp);

struct FolderSize {
    int files = 0;
    long long bytes = 0;
};

// The regular files under a folder and their bytes; nothing when one cannot be read.
std::optional<FolderSize> MeasureFolder(const std::filesystem::path& folder);

// Puts the complete folder in the place of `target` (which may not exist):
// the old one moved aside beside `complete`, the new one named, the old one
// removed; back as it was when the new one cannot be named. The problem,
// or empty.
std::string ReplaceFolder(const std::filesystem::path& complete, const std::filesystem::path& target);

// Puts the folder's files and the folder itself on the disk; false when
// one of them cannot be.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace vosta::backup
