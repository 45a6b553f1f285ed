#pragma once
// The backups' history: the out folder is a git repository whose work tree
// holds the newest good backup of every controller, one folder each, and
// every run is one commit. What a failed controller left stays in the
// scratch folder .vosta/ of the out folder, which .git/info/exclude keeps
// out of every commit.

#include <git2.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosta::backup {

// The scratch folder in the out folder: saves under way and what failed ones left.
inline constexpr const char* kScratchFolder = ".vosta";

// One version of a controller's folder, as `log` lists it.
struct FolderVersion {
    std::string commit;                // hex
    long long when = 0;                // seconds since the epoch, of the commit
    std::string content;               // the folder's tree id, hex
    std::vector<std::string> changes;  // "added NAME", "modified NAME", "deleted NAME"; all "added" for the first
};

// A file of a controller's folder written into the history's objects by
// its job: its path in the work tree, the id of its blob (the bytes as
// `git add` stores them) and the file's status, as the index keeps it.
struct StoredFile {
    std::string path;  // relative to the work tree, "/" between folders
    git_oid blob{};
    struct stat status {};
};

// A controller's folder for the run's commit: its files as its job stored
// them, or, when it stored none, read from the disk by Stage.
struct FolderToStage {
    std::string folder;
    std::optional<std::vector<StoredFile>> files;
};

class History {
public:
    History(const History&) = delete;
    History& operator=(const History&) = delete;
    History(History&&) noexcept;
    History& operator=(History&&) noexcept;
    ~History();

    // The repository of the out folder; made when the folder is new or
    // empty. A folder that holds files but no repository is refused (an
    // older tool's dated backups are left as they are).
    static std::optional<History> OpenOrCreate(const std::filesystem::path& folder, std::string& problem);
    // An existing repository only.
    static std::optional<History> Open(const std::filesystem::path& folder, std::string& problem);

    // The tree id of a controller's folder in the newest commit; empty when
    // there is no commit or no such folder.
    std::string CommittedContent(const std::string& folder) const;

    // Writes the files of a folder of the work tree, as they are on the disk
    // now, into the objects as blobs; the index is left as it is. Called by
    // the jobs while the others still transfer, each on its own thread with
    // a History of its own (libgit2's objects are for one thread at a time;
    // a loose object is written beside its place and renamed into it, so
    // two jobs writing the same content leave it whole).
    std::optional<std::vector<StoredFile>> StoreFolder(const std::string& folder, std::string& problem);

    // Puts the work tree's folders into the index, each with the files its
    // job stored or else as they are on the disk now, and returns each
    // folder's tree id (empty when it has none).
    std::optional<std::vector<std::string>> Stage(const std::vector<FolderToStage>& folders, std::string& problem);
    // The same, every folder read from the disk.
    std::optional<std::vector<std::string>> Stage(const std::vector<std::string>& folders, std::string& problem);

    // Commits the index with the message; the new commit's id.
    std::optional<std::string> Commit(const std::string& message, std::string& problem);

    // The versions of a folder, newest first: each commit that changed it.
    std::optional<std::vector<FolderVersion>> Versions(const std::string& folder, std::string& problem) const;

    // The files of a folder at a commit (a prefix of its id will do): name and bytes.
    std::optional<std::vector<std::pair<std::string, std::string>>> Files(const std::string& folder,
                                                                          const std::string& commit,
                                                                          std::string& problem) const;

    // The unified diff of a folder from one version to another (commits, or
    // prefixes of their ids); `from` empty: against nothing. The lines as
    // libgit2 prints them, each given to `line` with its origin ('+', '-',
    // ' ', or 0 for the headers).
    bool Patch(const std::string& folder, const std::string& from, const std::string& to,
               const std::function<void(char origin, std::string_view text)>& line, std::string& problem) const;

    // Pushes the newest commit to the branch of a remote repository (a
    // path, or an SSH address: with the key file sshKey, or the keys of the
    // SSH agent when it is empty); never forced. False with the problem
    // when it is refused or fails.
    bool Push(const std::string& remote, const std::string& branch, const std::string& sshKey, std::string& problem);

private:
    explicit History(git_repository* repository);
    git_repository* repository_;
};

// The credentials of a push to an SSH address, as libgit2 asks for them:
// the private key file given, with its public key FILE.pub when there is
// one (otherwise libssh2 derives it), or else the keys of the SSH agent;
// for the user the address names (ssh://USER@HOST/PATH, USER@HOST:PATH).
// Offered once: when libgit2 asks again, the server refused them, and the
// push fails with that reason instead of asking without end. Only the
// file's name is handed on; its content is read by libssh2 alone.
class PushCredentials {
public:
    explicit PushCredentials(std::string privateKey);
    // A git_credential_acquire_cb; the payload is the PushCredentials.
    static int Acquire(git_credential** out, const char* url, const char* userFromUrl, unsigned int allowed,
                       void* payload);

private:
    std::string privateKey_;  // empty: the agent
    std::string publicKey_;   // empty: none beside the private key
    int offers_ = 0;
};

// The last message of libgit2, for a problem's text.
std::string GitError();

}  // namespace vosta::backup
