#pragma once
// A real X display for end-to-end tests of the window: a private Xvfb on a
// display number it picks itself, a small window manager on it, programs
// started on it, and the X tools that act as the operator (xdotool) and take
// screenshots. Every wait has a deadline; everything started is stopped when
// the object goes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vosta::test {

// A child process with its output in files.
class Child {
public:
    Child() = default;
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // argv[0] is looked up in PATH. env: added to (or replacing in) ours;
    // an empty value removes the variable.
    void Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& workingDirectory, const std::filesystem::path& outputPrefix);
    bool Running();
    // The exit status once it has ended by itself within limit, else nullopt.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Stop();  // SIGTERM, then SIGKILL
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end (at most limit); its stdout, and the status.
std::string RunTool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int& status,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));

bool OnPath(const std::string& program);

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class XDisplay {
public:
    // Starts Xvfb (screen width x height) and, when available, openbox.
    XDisplay(const std::filesystem::path& folder, int width = 1280, int height = 1024);
    ~XDisplay();

    bool Ok() const { return !display_.empty(); }
    const std::string& Name() const { return display_; }  // ":N"
    // The environment a program on this display gets.
    std::map<std::string, std::string> Environment() const;

    // The first visible window whose title contains name.
    std::optional<std::string> FindWindow(const std::string& name, std::chrono::milliseconds limit);
    std::optional<WindowGeometry> Geometry(const std::string& window);
    // The whole window: the geometry with the frame the window manager put
    // around it (_NET_FRAME_EXTENTS; none without a window manager).
    std::optional<WindowGeometry> OuterGeometry(const std::string& window);
    // One property of a window as xprop prints it ("" when it has none).
    std::string Property(const std::string& window, const std::string& name);
    // The window's title as it stands now, in UTF-8 ("" when it has none).
    std::string Title(const std::string& window);

    // xdotool as the operator.
    bool Click(int x, int y, int clicks = 1);  // clicks in a row: 2 a double click, 3 a triple
    bool Key(const std::string& keys);         // e.g. "Return", "Right", "x", "ctrl+BackSpace"
    bool Type(const std::string& text);        // key by key
    bool Focus(const std::string& window);
    // The left button pressed at one point, moved with it held to another, let go.
    bool Drag(int fromX, int fromY, int toX, int toY);
    // The wheel over a point; positive notches roll it up (away from the operator).
    bool Wheel(int x, int y, int notches);
    // A button other than the left one clicked over a point (2 the middle, 3 the right).
    bool ClickButton(int x, int y, int button);

    // An X selection ("clipboard" or "primary") read as UTF-8 by xclip.
    std::optional<std::string> ReadSelection(const std::string& selection);
    // Another program owns the selection and serves this UTF-8 text (xclip,
    // in the foreground until the object goes or the selection is taken).
    bool OfferSelection(const std::string& selection, const std::string& text);

    // The whole screen as a PNG file, by screenshotTool.
    bool Screenshot(const std::string& screenshotTool, const std::filesystem::path& file);

private:
    bool Xdotool(std::vector<std::string> args);
    bool MovePointer(int x, int y);

    std::filesystem::path folder_;
    std::filesystem::path runtime_;
    std::string display_;
    pid_t serverPid_ = -1;
    Child windowManager_;
    Child selectionOwner_;
};

}  // namespace vosta::test
