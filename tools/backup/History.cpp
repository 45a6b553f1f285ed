/*
 * Keeps the backups as commits of a git repository through libgit2. StoreFolder writes a folder's
 * files as blobs, Stage puts them or the files on the disk into the index and writes the tree, and
 * Commit makes a commit of that index on top of HEAD, so Stage has to come before Commit.
 * Versions, Patch and Files read the commits back, and Push sends the current branch to a remote.
 * Folders are compared by the ids of their git trees, and failures come back as a problem text
 * with an empty or false result.
 */
#include "History.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace vosta::backup {
namespace {

namespace fs = std::filesystem;

// Owners of libgit2's objects, each freed by its own function.
template <typename T, void (*Free)(T*)>
struct Owned {
    // Null until a libgit2 call fills it, and again after the object has been handed to another
    // owner; the destructor then frees nothing.
    T* object = nullptr;
    Owned() = default;
    // A copy would free the same object a second time.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() {
        if (object) Free(object);
    }
    // For libgit2's out parameters. Use it only while the object is null: a second fill would
    // overwrite the pointer without freeing the first object.
    T** Out() { return &object; }
    T* get() const { return object; }
};
using Index = Owned<git_index, git_index_free>;
using Tree = Owned<git_tree, git_tree_free>;
using TreeEntry = Owned<git_tree_entry, git_tree_entry_free>;
using CommitObject = Owned<git_commit, git_commit_free>;
using Signature = Owned<git_signature, git_signature_free>;
using Object = Owned<git_object, git_object_free>;
using RevisionWalk = Owned<git_revwalk, git_revwalk_free>;
using Diff = Owned<git_diff, git_diff_free>;
using Blob = Owned<git_blob, git_blob_free>;

std::string Hex(const git_oid* id) {
    // Room for the hexadecimal digits and the terminating zero that git_oid_tostr writes.
    char text[GIT_OID_HEXSZ + 1];
    git_oid_tostr(text, sizeof text, id);
    return text;
}

// The folder's tree in a tree; false when there is none.
bool FolderTree(git_repository* repository, const git_tree* root, const std::string& folder, Tree& tree) {
    TreeEntry entry;
    if (git_tree_entry_bypath(entry.Out(), root, folder.c_str()) != 0) return false;
    // A file that bears the folder's name counts as no folder.
    if (git_tree_entry_type(entry.get()) != GIT_OBJECT_TREE) return false;
    return git_tree_lookup(tree.Out(), repository, git_tree_entry_id(entry.get())) == 0;
}

// A tree id is derived from the names, modes and contents below it, so equal ids mean an unchanged
// folder. Empty when the tree has no such folder.
std::string FolderContent(git_repository* repository, const git_tree* root, const std::string& folder) {
    Tree tree;
    return FolderTree(repository, root, folder, tree) ? Hex(git_tree_id(tree.get())) : std::string();
}

// Keeps the scratch folder out of every commit.
bool ExcludeScratch(git_repository* repository, std::string& problem) {
    // git reads info/exclude like an ignore file, but it lies inside the .git folder and is
    // therefore not committed itself.
    const fs::path info = fs::path(git_repository_path(repository)) / "info";
    std::error_code error;
    fs::create_directories(info, error);
    const fs::path exclude = info / "exclude";
    std::string text;
    {
        std::ifstream in(exclude, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string line = std::string("/") + kScratchFolder + "/";
    // The pattern is looked for first, so that opening the history again does not append it again.
    if (text.find(line + "\n") != std::string::npos) return true;
    std::ofstream out(exclude, std::ios::binary | std::ios::app);
    // Without this, a last line that lacks its line end would run together with the new pattern
    // and change both.
    if (!text.empty() && text.back() != '\n') out << '\n';
    out << line << '\n';
    // Flushed before the check, so that a write still in the buffer shows its failure in the
    // stream's state.
    out.flush();
    if (!out) problem = "cannot write " + exclude.string();
    return static_cast<bool>(out);
}

bool HeadTree(git_repository* repository, Tree& tree) {
    Object head;
    // The suffix leads from the commit to its root tree. It fails while the repository has no
    // commit, which CommittedContent reports as empty.
    if (git_revparse_single(head.Out(), repository, "HEAD^{tree}") != 0) return false;
    tree.object = reinterpret_cast<git_tree*>(head.object);
    // The tree now belongs to the other owner; left here, it would be freed twice.
    head.object = nullptr;
    return true;
}

}  // namespace

// libgit2 keeps the last error per thread, so call this on the thread of the failed call and
// before another libgit2 call replaces the text.
std::string GitError() {
    const git_error* error = git_error_last();
    return error && error->message ? error->message : "unknown libgit2 error";
}

History::History(git_repository* repository) : repository_(repository) {}
// The emptied source no longer frees the repository in its destructor.
History::History(History&& other) noexcept : repository_(other.repository_) { other.repository_ = nullptr; }
History& History::operator=(History&& other) noexcept {
    // The repository held before moves into the other object and is freed with that one.
    std::swap(repository_, other.repository_);
    return *this;
}
History::~History() {
    if (repository_) git_repository_free(repository_);
}

std::optional<History> History::Open(const fs::path& folder, std::string& problem) {
    // libgit2 counts these calls, so repeating it on each opening does no harm; it has to come
    // before its other functions.
    git_libgit2_init();
    git_repository* repository = nullptr;
    // With NO_SEARCH libgit2 does not climb to the parent folders, where it could find a different
    // repository when the .git here is unusable.
    if (!fs::exists(folder / ".git") ||
        git_repository_open_ext(&repository, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr) != 0) {
        problem = folder.string() + " is no backup history (no git repository)";
        return std::nullopt;
    }
    return History(repository);
}

std::optional<History> History::OpenOrCreate(const fs::path& folder, std::string& problem) {
    git_libgit2_init();
    std::error_code error;
    if (fs::exists(folder / ".git", error)) {
        std::optional<History> history = Open(folder, problem);
        if (history && !ExcludeScratch(history->repository_, problem)) return std::nullopt;
        return history;
    }
    // The first entry other than the scratch folder ends the attempt, so a repository is never
    // started around files that are already there.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename() == kScratchFolder) continue;
        problem = folder.string() +
                  " holds files but no backup history (.git); it is left as it is: give a new or empty folder";
        return std::nullopt;
    }
    // On an error the iterator is at its end and the loop finds nothing; without this check an
    // unreadable folder would pass for an empty one.
    if (error) {
        problem = "cannot read " + folder.string() + ": " + error.message();
        return std::nullopt;
    }
    git_repository* repository = nullptr;
    if (git_repository_init(&repository, folder.c_str(), 0) != 0) {
        problem = "cannot make a git repository in " + folder.string() + ": " + GitError();
        return std::nullopt;
    }
    // Takes ownership before the next step, so that the return on a failure frees the repository.
    History history(repository);
    if (!ExcludeScratch(repository, problem)) return std::nullopt;
    return history;
}

// Reads the last commit, not the work tree or the index; empty when there is no commit or it lacks
// the folder.
std::string History::CommittedContent(const std::string& folder) const {
    Tree root;
    if (!HeadTree(repository_, root)) return {};
    return FolderContent(repository_, root.get(), folder);
}

namespace {

// The files of a folder of the work tree as the history takes them: the
// regular ones at any depth, no links; each given to `take` with its path
// relative to the work tree. False with the problem when the folder cannot
// be read or `take` refuses; a folder that is not there has no file.
bool EachFile(const fs::path& top, const std::string& folder,
              const std::function<bool(const fs::path& file, const std::string& relative)>& take,
              std::string& problem) {
    std::error_code error;
    // A failed start or step sets the error and ends the loop; the cause is told apart below it.
    for (auto it = fs::recursive_directory_iterator(top / folder, error); !error && it != fs::end(it);
         it.increment(error)) {
        // is_regular_file follows a link to its target, so a link to a regular file has to be
        // ruled out separately.
        if (!it->is_regular_file() || it->is_symlink()) continue;
        if (!take(it->path(), it->path().lexically_relative(top).generic_string())) return false;
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        problem = "cannot read " + (top / folder).string() + ": " + error.message();
        return false;
    }
    return true;
}

// The index's entry of a stored file, its status as git_index_add_bypath
// takes it from the disk.
git_index_entry IndexEntry(const StoredFile& file) {
    // With the file's status in the entry, git can later see that the file is unchanged without
    // reading it. The index format has 32-bit fields, hence the casts.
    git_index_entry entry{};
    entry.ctime.seconds = static_cast<int32_t>(file.status.st_ctim.tv_sec);
    entry.ctime.nanoseconds = static_cast<uint32_t>(file.status.st_ctim.tv_nsec);
    entry.mtime.seconds = static_cast<int32_t>(file.status.st_mtim.tv_sec);
    entry.mtime.nanoseconds = static_cast<uint32_t>(file.status.st_mtim.tv_nsec);
    entry.dev = static_cast<uint32_t>(file.status.st_dev);
    entry.ino = static_cast<uint32_t>(file.status.st_ino);
    // git keeps just two modes for regular files, decided here by the owner's execute bit: 0700
    // becomes executable, 0655 does not.
    entry.mode = (file.status.st_mode & S_IXUSR) != 0 ? GIT_FILEMODE_BLOB_EXECUTABLE : GIT_FILEMODE_BLOB;
    entry.uid = file.status.st_uid;
    entry.gid = file.status.st_gid;
    entry.file_size = static_cast<uint32_t>(file.status.st_size);
    entry.id = file.blob;
    // Borrowed from the stored file, which must live until git_index_add has made its copy.
    entry.path = file.path.c_str();
    return entry;
}

}  // namespace

// Writes blobs but leaves the index alone; Stage later turns the returned list into entries. The
// first file that fails ends the work, and blobs written before it stay in the objects without a
// reference.
std::optional<std::vector<StoredFile>> History::StoreFolder(const std::string& folder, std::string& problem) {
    std::vector<StoredFile> files;
    const fs::path top = git_repository_workdir(repository_);
    auto store = [&](const fs::path& path, const std::string& relative) {
        StoredFile file;
        file.path = relative;
        // The status is taken before the contents. If the file changes in between, the entry
        // carries the older times, and git looks at the file again instead of taking it as
        // unchanged.
        if (::lstat(path.c_str(), &file.status) != 0) {
            problem = "cannot read " + path.string() + ": " + std::strerror(errno);
            return false;
        }
        // As the index stores a file: through the repository's filters.
        if (git_blob_create_from_workdir(&file.blob, repository_, relative.c_str()) != 0) {
            problem = "cannot add " + relative + " to the history: " + GitError();
            return false;
        }
        files.push_back(std::move(file));
        return true;
    };
    if (!EachFile(top, folder, store, problem)) return std::nullopt;
    return files;
}

std::optional<std::vector<std::string>> History::Stage(const std::vector<std::string>& folders, std::string& problem) {
    std::vector<FolderToStage> fromDisk;
    // No file list means that the other Stage reads the folder from the disk.
    for (const std::string& folder : folders) fromDisk.push_back({folder, std::nullopt});
    return Stage(fromDisk, problem);
}

// Replaces the entries of the given folders and leaves the rest of the index as it is, so folders
// not named keep their last state in the next commit. The ids returned stand in the order of the
// folders, with an empty one for a folder left without files.
std::optional<std::vector<std::string>> History::Stage(const std::vector<FolderToStage>& folders,
                                                       std::string& problem) {
    Index index;
    if (git_repository_index(index.Out(), repository_) != 0) {
        problem = "cannot read the repository's index: " + GitError();
        return std::nullopt;
    }
    const fs::path top = git_repository_workdir(repository_);
    auto addFromDisk = [&](const fs::path&, const std::string& relative) {
        if (git_index_add_bypath(index.get(), relative.c_str()) == 0) return true;
        problem = "cannot add " + relative + " to the history: " + GitError();
        return false;
    };
    for (const FolderToStage& folder : folders) {
        // The old entries go first; otherwise a file that has vanished from the folder would stay
        // in later commits.
        git_index_remove_directory(index.get(), folder.folder.c_str(), 0);
        // A missing list and an empty one differ: the first reads the disk, the second stages the
        // folder without files.
        if (!folder.files) {
            if (!EachFile(top, folder.folder, addFromDisk, problem)) return std::nullopt;
            continue;
        }
        for (const StoredFile& file : *folder.files) {
            const git_index_entry entry = IndexEntry(file);
            // The entry only names the blob, which StoreFolder must already have written to the
            // objects.
            if (git_index_add(index.get(), &entry) != 0) {
                problem = "cannot add " + file.path + " to the history: " + GitError();
                return std::nullopt;
            }
        }
    }
    git_oid treeId;
    // Until this write the changes are in memory only, so an earlier return leaves the index file
    // as it was.
    if (git_index_write(index.get()) != 0 || git_index_write_tree(&treeId, index.get()) != 0) {
        problem = "cannot write the repository's index: " + GitError();
        return std::nullopt;
    }
    Tree root;
    if (git_tree_lookup(root.Out(), repository_, &treeId) != 0) {
        problem = "cannot read the tree just written: " + GitError();
        return std::nullopt;
    }
    std::vector<std::string> contents;
    for (const FolderToStage& folder : folders) {
        contents.push_back(FolderContent(repository_, root.get(), folder.folder));
    }
    return contents;
}

// Commits what the index holds, without looking at the work tree again. An unchanged index still
// gives a commit, with the same tree as its parent.
std::optional<std::string> History::Commit(const std::string& message, std::string& problem) {
    Index index;
    git_oid treeId;
    Tree tree;
    if (git_repository_index(index.Out(), repository_) != 0 || git_index_write_tree(&treeId, index.get()) != 0 ||
        git_tree_lookup(tree.Out(), repository_, &treeId) != 0) {
        problem = "cannot write the run's tree: " + GitError();
        return std::nullopt;
    }
    // The rest of the array is zero and the last byte is kept out of the call, so a name cut at
    // 255 bytes still ends.
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    Signature signature;
    if (git_signature_now(signature.Out(), "vosta-backup", (std::string("vosta-backup@") + host).c_str()) != 0) {
        problem = "cannot sign the commit: " + GitError();
        return std::nullopt;
    }
    CommitObject parent;
    git_oid parentId;
    // In a new repository HEAD names a branch without a commit; the first commit is then made with
    // no parent.
    const bool hasParent = git_reference_name_to_id(&parentId, repository_, "HEAD") == 0 &&
                           git_commit_lookup(parent.Out(), repository_, &parentId) == 0;
    const git_commit* parents[] = {parent.get()};
    git_oid commitId;
    // Also moves the branch behind HEAD to the new commit. libgit2 refuses when the first parent
    // is no longer the tip of that branch.
    if (git_commit_create(&commitId, repository_, "HEAD", signature.get(), signature.get(), "UTF-8", message.c_str(),
                          tree.get(), hasParent ? 1 : 0, parents) != 0) {
        problem = "cannot commit the run: " + GitError();
        return std::nullopt;
    }
    return Hex(&commitId);
}

// Lists the commits that changed the folder, newest first, by comparing its tree id with that of
// the first parent. For the contents A, A, B over three commits, the third and the first are
// listed.
std::optional<std::vector<FolderVersion>> History::Versions(const std::string& folder, std::string& problem) const {
    std::vector<FolderVersion> versions;
    RevisionWalk walk;
    if (git_revwalk_new(walk.Out(), repository_) != 0) {
        problem = GitError();
        return std::nullopt;
    }
    // Topological order puts a commit before its parents even when the clock was set back between
    // two runs.
    git_revwalk_sorting(walk.get(), GIT_SORT_TOPOLOGICAL | GIT_SORT_TIME);
    if (git_revwalk_push_head(walk.get()) != 0) return versions;  // no run yet
    git_oid id;
    while (git_revwalk_next(&id, walk.get()) == 0) {
        CommitObject commit;
        Tree root;
        if (git_commit_lookup(commit.Out(), repository_, &id) != 0 || git_commit_tree(root.Out(), commit.get()) != 0) {
            problem = "cannot read commit " + Hex(&id) + ": " + GitError();
            return std::nullopt;
        }
        Tree mine;
        // A commit without the folder gives no version, so a removal is not listed; if the folder
        // returns later, that commit counts like a first one.
        if (!FolderTree(repository_, root.get(), folder, mine)) continue;
        Tree before, parentRoot;
        CommitObject parent;
        // Each step needs the one before it, and a failure at any of them is treated as no earlier
        // folder.
        bool hadBefore = git_commit_parentcount(commit.get()) > 0 &&
                         git_commit_parent(parent.Out(), commit.get(), 0) == 0 &&
                         git_commit_tree(parentRoot.Out(), parent.get()) == 0 &&
                         FolderTree(repository_, parentRoot.get(), folder, before);
        if (hadBefore && git_oid_equal(git_tree_id(before.get()), git_tree_id(mine.get()))) continue;
        FolderVersion version;
        version.commit = Hex(&id);
        version.when = static_cast<long long>(git_commit_time(commit.get()));
        version.content = Hex(git_tree_id(mine.get()));
        Diff diff;
        // With a null old tree each file appears as added. If the comparison fails, the version is
        // still listed, without changes.
        if (git_diff_tree_to_tree(diff.Out(), repository_, hadBefore ? before.get() : nullptr, mine.get(), nullptr) ==
            0) {
            for (size_t i = 0; i < git_diff_num_deltas(diff.get()); ++i) {
                const git_diff_delta* delta = git_diff_get_delta(diff.get(), i);
                // No search for similar files is made, so a renamed file appears as one deleted
                // and one added.
                const char* what = delta->status == GIT_DELTA_ADDED     ? "added "
                                   : delta->status == GIT_DELTA_DELETED ? "deleted "
                                                                        : "modified ";
                // A deleted file is named by its old side, the others by their new side.
                version.changes.push_back(what + std::string(delta->status == GIT_DELTA_DELETED
                                                                 ? delta->old_file.path
                                                                 : delta->new_file.path));
            }
        }
        versions.push_back(std::move(version));
    }
    return versions;
}

namespace {

// What libgit2 calls back during a push: the remote's answers and the credentials.
struct PushState {
    std::string refusal;  // the first reference the remote refused, with its reason
    // Borrowed from Push, where it lives until the push has ended.
    PushCredentials* credentials = nullptr;
};

// What the remote said of each reference pushed: the first refusal.
int NotePushedReference(const char* reference, const char* status, void* payload) {
    std::string& refusal = static_cast<PushState*>(payload)->refusal;
    // A null status means that the reference was accepted. Returning 0 in both cases lets the push
    // run to its end; Push looks at the refusal afterwards.
    if (status && refusal.empty()) refusal = std::string(reference) + ": " + status;
    return 0;
}

// libgit2 passes one payload to all callbacks of a push, so the credentials are taken out of the
// PushState here.
int CredentialsOfPush(git_credential** out, const char* url, const char* userFromUrl, unsigned int allowed,
                      void* payload) {
    return PushCredentials::Acquire(out, url, userFromUrl, allowed, static_cast<PushState*>(payload)->credentials);
}

}  // namespace

PushCredentials::PushCredentials(std::string privateKey) : privateKey_(std::move(privateKey)) {
    std::error_code error;
    // The public key is used only when its file lies beside the private one; otherwise the path
    // stays empty and Acquire passes null.
    if (!privateKey_.empty() && fs::is_regular_file(privateKey_ + ".pub", error)) publicKey_ = privateKey_ + ".pub";
}

// The payload must be the PushCredentials itself, not the PushState. An empty private key path
// selects the SSH agent.
int PushCredentials::Acquire(git_credential** out, const char*, const char* userFromUrl, unsigned int allowed,
                             void* payload) {
    auto& credentials = *static_cast<PushCredentials*>(payload);
    // Passing through tells libgit2 to go on as if no callback were set, for a method other than
    // an SSH key or an address without a user name.
    if ((allowed & GIT_CREDENTIAL_SSH_KEY) == 0 || !userFromUrl) return GIT_PASSTHROUGH;
    // libgit2 asks again after the server has refused a key. Without this count the same key would
    // be offered over and over; the second call ends the push with a message instead.
    if (credentials.offers_++ > 0) {
        git_error_set_str(GIT_ERROR_SSH, credentials.privateKey_.empty()
                                             ? "the server refused the keys of the SSH agent"
                                             : ("the server refused the key " + credentials.privateKey_).c_str());
        return GIT_EAUTH;
    }
    if (credentials.privateKey_.empty()) return git_credential_ssh_key_from_agent(out, userFromUrl);
    return git_credential_ssh_key_new(out, userFromUrl,
                                      credentials.publicKey_.empty() ? nullptr : credentials.publicKey_.c_str(),
                                      credentials.privateKey_.c_str(), nullptr);
}

bool History::Push(const std::string& remoteAddress, const std::string& branch, const std::string& sshKey,
                   std::string& problem) {
    Owned<git_remote, git_remote_free> remote;
    // An anonymous remote exists for this push only; its address is not written to the
    // repository's configuration.
    if (git_remote_create_anonymous(remote.Out(), repository_, remoteAddress.c_str()) != 0) {
        problem = "push to " + remoteAddress + ": " + GitError();
        return false;
    }
    Owned<git_reference, git_reference_free> head;
    if (git_repository_head(head.Out(), repository_) != 0) {
        problem = "push to " + remoteAddress + ": no commit to push";
        return false;
    }
    // For a local branch "main" and the target "backup" this gives
    // "refs/heads/main:refs/heads/backup". Without a leading "+" the push is not forced, so a
    // remote branch with other commits is not overwritten.
    const std::string spec = std::string(git_reference_name(head.get())) + ":refs/heads/" + branch;
    // git_strarray wants non-const pointers; they point into spec, which must outlive the push.
    char* specs[] = {const_cast<char*>(spec.c_str())};
    const git_strarray refspecs = {specs, 1};
    git_push_options options;
    git_push_options_init(&options, GIT_PUSH_OPTIONS_VERSION);
    PushCredentials credentials(sshKey);
    PushState state;
    state.credentials = &credentials;
    options.callbacks.push_update_reference = NotePushedReference;
    options.callbacks.credentials = CredentialsOfPush;
    options.callbacks.payload = &state;
    if (git_remote_push(remote.get(), &refspecs, &options) != 0) {
        problem = "push to " + remoteAddress + " failed: " + GitError();
        return false;
    }
    // git_remote_push can succeed although the remote refused the reference; only the callback's
    // note tells.
    if (!state.refusal.empty()) {
        problem = "push to " + remoteAddress + " refused: " + state.refusal;
        return false;
    }
    return true;
}

namespace {

// The root tree of a version; false with the problem when there is none.
bool VersionTree(git_repository* repository, const std::string& version, Tree& root, std::string& problem) {
    Object object;
    CommitObject found;
    // Peeling leads from an annotated tag to its commit, so a tag's name works as a version too.
    if (git_revparse_single(object.Out(), repository, version.c_str()) != 0 ||
        git_object_peel(reinterpret_cast<git_object**>(found.Out()), object.get(), GIT_OBJECT_COMMIT) != 0 ||
        git_commit_tree(root.Out(), found.get()) != 0) {
        problem = "no version " + version;
        return false;
    }
    return true;
}

}  // namespace

// Gives the patch piece by piece to `line`. An empty `from` compares with nothing, so the files of
// `to` appear as added.
bool History::Patch(const std::string& folder, const std::string& from, const std::string& to,
                    const std::function<void(char origin, std::string_view text)>& line, std::string& problem) const {
    Tree toRoot, toTree, fromRoot, fromTree;
    if (!VersionTree(repository_, to, toRoot, problem)) return false;
    // The result may be ignored: a folder missing from this version leaves the tree null, which
    // the comparison takes as empty.
    FolderTree(repository_, toRoot.get(), folder, toTree);
    if (!from.empty()) {
        if (!VersionTree(repository_, from, fromRoot, problem)) return false;
        FolderTree(repository_, fromRoot.get(), folder, fromTree);
    }
    Diff diff;
    if (git_diff_tree_to_tree(diff.Out(), repository_, fromTree.get(), toTree.get(), nullptr) != 0) {
        problem = "cannot compare the versions: " + GitError();
        return false;
    }
    // Captures nothing, since libgit2 takes a plain function pointer; the receiver travels through
    // the payload.
    auto print = [](const git_diff_delta*, const git_diff_hunk*, const git_diff_line* diffLine, void* payload) {
        // Added, deleted and context lines keep their mark, which is not part of the text; file
        // and hunk headers get 0. The text has no terminating zero, hence the view with a length.
        const char origin = diffLine->origin == GIT_DIFF_LINE_CONTEXT || diffLine->origin == GIT_DIFF_LINE_ADDITION ||
                                    diffLine->origin == GIT_DIFF_LINE_DELETION
                                ? diffLine->origin
                                : 0;
        (*static_cast<const std::function<void(char, std::string_view)>*>(payload))(
            origin, std::string_view(diffLine->content, diffLine->content_len));
        return 0;
    };
    // A copy that is not const, because the payload is a plain void pointer; it lives until the
    // print has ended.
    std::function<void(char, std::string_view)> forward = line;
    if (git_diff_print(diff.get(), GIT_DIFF_FORMAT_PATCH, print, &forward) != 0) {
        problem = "cannot print the difference: " + GitError();
        return false;
    }
    return true;
}

// Returns name and contents of the files directly in the folder, the names without the folder's
// path.
std::optional<std::vector<std::pair<std::string, std::string>>> History::Files(const std::string& folder,
                                                                               const std::string& commit,
                                                                               std::string& problem) const {
    Object object;
    CommitObject found;
    Tree root, tree;
    if (git_revparse_single(object.Out(), repository_, commit.c_str()) != 0 ||
        git_object_peel(reinterpret_cast<git_object**>(found.Out()), object.get(), GIT_OBJECT_COMMIT) != 0 ||
        git_commit_tree(root.Out(), found.get()) != 0) {
        problem = "no version " + commit;
        return std::nullopt;
    }
    if (!FolderTree(repository_, root.get(), folder, tree)) {
        problem = "no folder " + folder + " in version " + commit;
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t i = 0; i < git_tree_entrycount(tree.get()); ++i) {
        const git_tree_entry* entry = git_tree_entry_byindex(tree.get(), i);
        // Skips subfolders; their files are not part of the result.
        if (git_tree_entry_type(entry) != GIT_OBJECT_BLOB) continue;
        Blob blob;
        if (git_blob_lookup(blob.Out(), repository_, git_tree_entry_id(entry)) != 0) {
            problem = "cannot read " + folder + "/" + git_tree_entry_name(entry) + ": " + GitError();
            return std::nullopt;
        }
        // The bytes belong to the blob, which is freed at the end of this round, so they are
        // copied. The explicit size keeps zero bytes within a file.
        const char* bytes = static_cast<const char*>(git_blob_rawcontent(blob.get()));
        files.emplace_back(git_tree_entry_name(entry),
                           std::string(bytes, static_cast<size_t>(git_blob_rawsize(blob.get()))));
    }
    return files;
}

}  // namespace vosta::backup
