/*
 * Runs a private Xvfb for the window tests and drives it through command-line tools, with each
 * program started by one fork-and-exec helper. Long-lived programs are held as Child objects whose
 * output goes to files, while short commands go through RunTool, which collects stdout under a
 * deadline. The XDisplay constructor must learn the display number before anything else can work,
 * because Environment() hands that number to the tools. Queries parse what the tools print, and
 * actions report whether xdotool exited with 0.
 */
#include "XDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vosta::test {

namespace {

using Clock = std::chrono::steady_clock;

// Builds the child's environment as "name=value" strings: ours first, then the caller's entries
// over it. The map keeps one value per name, so an override replaces the inherited entry instead
// of standing beside it.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Split at the first '=' only, so "A=b=c" gives the name A and the value "b=c".
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) {
        // An empty value means removal, so a variable cannot be passed on as set but empty.
        if (value.empty()) {
            merged.erase(name);
        } else {
            merged[name] = value;
        }
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : merged) out.push_back(name + "=" + value);
    return out;
}

// fork and exec with stdin from /dev/null and the given descriptors for
// stdout and stderr (-1: /dev/null); extraFd stays open in the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::filesystem::path& workingDirectory, int out, int err, int extraFd = -1) {
    // All strings and pointer arrays are built before the fork, so the child makes only plain
    // system calls until exec. args and envp point into argv and environment, which must therefore
    // stay unchanged until then.
    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    // Taken by the parent, and also when fork fails, where the caller gets -1.
    if (pid != 0) return pid;
    ::setpgid(0, 0);  // its own group: a stop reaches what it started
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(out >= 0 ? out : null, 1);
    ::dup2(err >= 0 ? err : null, 2);
    // Closes what the child inherited by accident. A stray copy of a pipe's write end would keep
    // its reader from ever seeing the end of the data.
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != extraFd) ::close(fd);
    }
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(127);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
}

}  // namespace

// Does not end a child that is still running: pid_ is simply overwritten, so call Stop first when
// reusing the object, as OfferSelection does.
void Child::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::filesystem::path& workingDirectory, const std::filesystem::path& outputPrefix) {
    // O_CLOEXEC applies to these descriptors only; the copies dup2 makes as stdout and stderr stay
    // open through exec. Output from an earlier start with the same prefix is truncated.
    const int out = ::open((outputPrefix.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((outputPrefix.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = Spawn(argv, env, workingDirectory, out, err);
    ::close(out);
    ::close(err);
    // A status left from an earlier process would make Running report the new one as ended.
    status_.reset();
}

// Polls without blocking and reaps the child when it has ended. The status is kept because a
// process can be reaped only once, and after that its pid may belong to another process.
bool Child::Running() {
    if (pid_ < 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // A death by signal is reported the way a shell does: SIGKILL, signal 9, gives 128 + 9 =
        // 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> Child::Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asked once more after the loop, so a child that ended during the last sleep still counts as
    // ended.
    if (Running()) return std::nullopt;
    return status_;
}

// Signals the whole process group, which Spawn made the child lead, hence the negative pid. The
// child gets 3 seconds to end by itself before SIGKILL, and the second Wait reaps it.
void Child::Stop() {
    if (!Running()) return;
    ::kill(-pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
        ::kill(-pid_, SIGKILL);
        Wait(std::chrono::seconds(3));
    }
}

// Reads stdout until every writer has closed it, then reaps the process, both under one deadline.
// status stays -1 when the pipe fails, the time runs out or a signal ends the command; stderr is
// discarded. On a timeout the output read so far is still returned.
std::string RunTool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int& status,
                    std::chrono::milliseconds limit) {
    int pipeFds[2];
    status = -1;
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return "";
    const pid_t pid = Spawn(argv, env, {}, pipeFds[1], -1);
    ::close(pipeFds[1]);
    std::string output;
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const int left =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // A negative timeout would make poll wait without limit, so a passed deadline has to end
        // the loop here.
        if (left <= 0) break;
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int raw = 0;
    // The command may close its stdout before it exits, so its end is waited for separately. Past
    // the deadline its group is killed, and the blocking waitpid then collects it.
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            return output;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

// Asks the shell, whose "command -v" exits with 0 only when it finds the name. The name becomes
// part of the shell's command text, so pass a plain program name.
bool OnPath(const std::string& program) {
    int status = -1;
    RunTool({"sh", "-c", "command -v " + program}, {}, status);
    return status == 0;
}

XDisplay::XDisplay(const std::filesystem::path& folder, int width, int height)
    : folder_(folder), runtime_(folder / "runtime") {
    std::filesystem::create_directories(runtime_);
    ::chmod(runtime_.c_str(), 0700);
    // Xvfb picks a free display number itself and writes it to the pipe.
    int pipeFds[2];
    // Plain pipe, not pipe2 with O_CLOEXEC: Xvfb has to inherit the write end, whose number it
    // gets as -displayfd. On failure display_ stays empty and Ok() is false.
    if (::pipe(pipeFds) != 0) return;
    const int err = ::open((folder / "xvfb.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::vector<std::string> argv = {
        "Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size, "-nolisten", "tcp", "-noreset"};
    const pid_t pid = Spawn(argv, {}, {}, -1, err, pipeFds[1]);
    ::close(err);
    ::close(pipeFds[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // The number may arrive in pieces and is complete only at its newline. Our copy of the write
    // end is closed by now, so if Xvfb dies early read returns 0 and the loop ends at once instead
    // of after 15 seconds.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    serverPid_ = pid;  // stopped by the destructor
    if (number.find('\n') == std::string::npos) return;
    // "99\n" becomes ":99". This has to be set before openbox starts, since Environment() reads
    // it.
    display_ = ":" + number.substr(0, number.find('\n'));
    if (OnPath("openbox")) {
        windowManager_.Start({"openbox", "--sm-disable"}, Environment(), folder_, folder_ / "openbox");
        // Managing windows once it has announced itself on the root window.
        const auto managed = Clock::now() + std::chrono::seconds(5);
        // If the announcement does not come within 5 seconds, the constructor goes on without it.
        while (Clock::now() < managed) {
            int status = -1;
            const std::string said = RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, Environment(), status);
            if (said.find("window id") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

// The programs using the display are stopped before the server. Left to the members' own
// destructors, they would be stopped only after the server was gone. The server gets 150 × 20 ms =
// 3 seconds to end.
XDisplay::~XDisplay() {
    selectionOwner_.Stop();
    windowManager_.Stop();
    if (serverPid_ > 0) {
        ::kill(-serverPid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 150 && ::waitpid(serverPid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(-serverPid_, SIGKILL);
        ::waitpid(serverPid_, &status, WNOHANG);
    }
}

// The empty values remove variables in MergedEnvironment, so the caller's Wayland session, Qt
// platform choice or X authority file does not reach programs meant for this display.
std::map<std::string, std::string> XDisplay::Environment() const {
    return {{"DISPLAY", display_},
            {"XDG_RUNTIME_DIR", runtime_.string()},
            {"WAYLAND_DISPLAY", ""},
            {"QT_QPA_PLATFORM", ""},
            {"XAUTHORITY", ""}};
}

bool XDisplay::Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int status = -1;
    RunTool(args, Environment(), status);
    return status == 0;
}

// Searches at least once, even with a limit of zero. xdotool prints one window id per line, and
// the first is taken.
std::optional<std::string> XDisplay::FindWindow(const std::string& name, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    do {
        int status = -1;
        const std::string ids = RunTool({"xdotool", "search", "--onlyvisible", "--name", name}, Environment(), status);
        if (status == 0 && !ids.empty()) return ids.substr(0, ids.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

std::optional<WindowGeometry> XDisplay::Geometry(const std::string& window) {
    // xwininfo, since xdotool counts a window manager's frame twice.
    int status = -1;
    const std::string text = RunTool({"xwininfo", "-id", window}, Environment(), status);
    if (status != 0) return std::nullopt;
    WindowGeometry g;
    int found = 0;
    std::istringstream lines(text);
    std::string line;
    // Each label is paired with the member its number goes to; atoi skips the blanks after the
    // label.
    const std::pair<const char*, int WindowGeometry::*> fields[] = {{"Absolute upper-left X:", &WindowGeometry::x},
                                                                    {"Absolute upper-left Y:", &WindowGeometry::y},
                                                                    {"Width:", &WindowGeometry::width},
                                                                    {"Height:", &WindowGeometry::height}};
    while (std::getline(lines, line)) {
        for (const auto& [label, field] : fields) {
            const size_t at = line.find(label);
            if (at == std::string::npos) continue;
            g.*field = std::atoi(line.c_str() + at + std::strlen(label));
            ++found;
        }
    }
    // Fewer than four values means an incomplete answer, which must not pass for a geometry with
    // zeros in it.
    if (found != 4) return std::nullopt;
    return g;
}

bool XDisplay::MovePointer(int x, int y) {
    // A synchronous move waits for the pointer to move, which it never does
    // when it is already there.
    int status = -1;
    const std::string at = RunTool({"xdotool", "getmouselocation", "--shell"}, Environment(), status);
    // The newline after Y matters: without it, a wanted Y=51 would match a pointer at Y=512.
    if (status == 0 && at.find("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n") != std::string::npos)
        return true;
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

bool XDisplay::Click(int x, int y, int clicks) {
    if (!MovePointer(x, y)) return false;
    if (clicks == 1) return Xdotool({"click", "1"});
    // The clicks are sent by one xdotool run, 60 ms apart, so the time to start a process does not
    // come between them.
    return Xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "60", "1"});
}

// xprop prints " = " before a value; a property printed without it comes back as empty too.
std::string XDisplay::Property(const std::string& window, const std::string& name) {
    int status = -1;
    const std::string text = RunTool({"xprop", "-id", window, name}, Environment(), status);
    return status == 0 && text.find(" = ") != std::string::npos ? text : std::string();
}

std::string XDisplay::Title(const std::string& window) {
    int status = -1;
    std::string text = RunTool({"xdotool", "getwindowname", window}, Environment(), status);
    if (status != 0) return std::string();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::optional<WindowGeometry> XDisplay::OuterGeometry(const std::string& window) {
    std::optional<WindowGeometry> g = Geometry(window);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const std::string extents = Property(window, "_NET_FRAME_EXTENTS");
    if (!g || extents.empty()) return g;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (std::sscanf(extents.c_str() + extents.find(" = ") + 3, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
        return std::nullopt;
    // With a client area of 800x600 at (100, 120) and extents 1, 1, 20, 5, the result is 802x625
    // at (99, 100).
    return WindowGeometry{g->x - left, g->y - top, g->width + left + right, g->height + top + bottom};
}

bool XDisplay::Key(const std::string& keys) { return Xdotool({"key", "--delay", "40", keys}); }

bool XDisplay::Type(const std::string& text) { return Xdotool({"type", "--delay", "25", text}); }

// windowactivate goes through the window manager, so this needs one on the display.
bool XDisplay::Focus(const std::string& window) { return Xdotool({"windowactivate", "--sync", window}); }

bool XDisplay::Drag(int fromX, int fromY, int toX, int toY) {
    // Through a point between the two, so that the drag is seen moving.
    const std::string midX = std::to_string((fromX + toX) / 2), midY = std::to_string((fromY + toY) / 2);
    // One xdotool run does every step, so the button stays held from the first point to the last.
    return Xdotool({"mousemove", "--sync", std::to_string(fromX), std::to_string(fromY), "mousedown", "1", "mousemove",
                    "--sync", midX, midY, "mousemove", "--sync", std::to_string(toX), std::to_string(toY), "mouseup",
                    "1"});
}

bool XDisplay::Wheel(int x, int y, int notches) {
    // X reports the wheel as buttons, 4 for up and 5 for down: -3 notches become three clicks of
    // button 5.
    const int count = notches < 0 ? -notches : notches;
    return Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat",
                    std::to_string(count), "--delay", "50", notches > 0 ? "4" : "5"});
}

bool XDisplay::ClickButton(int x, int y, int button) {
    return MovePointer(x, y) && Xdotool({"click", std::to_string(button)});
}

// nullopt means xclip failed; a selection holding empty text gives an empty string.
std::optional<std::string> XDisplay::ReadSelection(const std::string& selection) {
    int status = -1;
    const std::string text =
        RunTool({"xclip", "-selection", selection, "-target", "UTF8_STRING", "-out"}, Environment(), status);
    if (status != 0) return std::nullopt;
    return text;
}

bool XDisplay::OfferSelection(const std::string& selection, const std::string& text) {
    // One Child serves both selections, so offering "primary" also ends an earlier offer of
    // "clipboard".
    selectionOwner_.Stop();
    const std::filesystem::path file = folder_ / ("offered-" + selection);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // xclip opens it.
    std::ofstream(file, std::ios::binary) << text;
    selectionOwner_.Start({"xclip", "-quiet", "-selection", selection, "-target", "UTF8_STRING", "-in", file.string()},
                          Environment(), folder_, folder_ / ("xclip-" + selection));
    // Served once a reader gets the text back.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (ReadSelection(selection) == text) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool XDisplay::Screenshot(const std::string& screenshotTool, const std::filesystem::path& file) {
    int status = -1;
    RunTool({screenshotTool, file.string()}, Environment(), status);
    // Both checks count: a file left from an earlier run would exist even if the tool failed now.
    return status == 0 && std::filesystem::exists(file);
}

}  // namespace vosta::test
