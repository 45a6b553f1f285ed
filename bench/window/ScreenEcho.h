#pragma once
// What the window's benchmarks on an X display share: the pixels of a part
// of the screen, keys typed through XTest, the place where a typed letter's
// echo shows, the Telnet commands a measuring controller passes over, and
// percentiles of the times taken.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace vosta::bench {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The pixels of a rectangle of a window, 32 bits each; none when it cannot be read.
inline std::vector<uint32_t> Grab(Display* display, Window window, const ScreenRect& r) {
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(display, window, r.x, r.y, static_cast<unsigned>(r.width),
                              static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}

inline void Type(Display* display, KeyCode key) {
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

// Where the echo of a typed letter shows: the two letters are typed in turn
// and the pixels that differ between the two screens are the place; then
// the place as each letter shows it (the first letter shown last). False
// when nothing differs, or more than a character's place does.
inline bool FindEchoPlace(Display* display, const KeyCode letters[2], ScreenRect& place,
                          std::vector<uint32_t> shown[2]) {
    const Window root = DefaultRootWindow(display);
    const ScreenRect screen{0, 0, DisplayWidth(display, DefaultScreen(display)),
                            DisplayHeight(display, DefaultScreen(display))};
    const auto typeAndWait = [display](KeyCode key) {
        Type(display, key);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    std::vector<uint32_t> full[2];
    for (int round = 0; round < 2; ++round) {
        for (int letter = 0; letter < 2; ++letter) {
            typeAndWait(letters[letter]);
            full[letter] = Grab(display, root, screen);
        }
    }
    if (full[0].empty() || full[0].size() != full[1].size()) return false;
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x);
            if (full[0][i] == full[1][i]) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return false;
    place = {left, top, right - left + 1, bottom - top + 1};
    for (int letter : {1, 0}) {
        typeAndWait(letters[letter]);
        shown[letter] = Grab(display, root, place);
    }
    std::printf("echo region: %dx%d at %d,%d\n", place.width, place.height, place.x, place.y);
    return place.width < 200 && place.height < 200;
}

// The terminal's Telnet commands as a measuring controller passes over
// them, unanswered: true for a byte of the terminal's data.
class TelnetData {
public:
    bool IsData(uint8_t b) {
        switch (state_) {
            case State::Data:
                if (b != 255) return true;
                state_ = State::Command;
                return false;
            case State::Command:
                state_ = b == 250 ? State::Sub : (b >= 251 ? State::Option : State::Data);
                return false;
            case State::Option:
                state_ = State::Data;
                return false;
            case State::Sub:
                state_ = b == 255 ? State::SubCommand : State::Sub;
                return false;
            case State::SubCommand:
                state_ = b == 240 ? State::Data : State::Sub;
                return false;
        }
        return false;
    }

private:
    enum class State { Data, Command, Option, Sub, SubCommand };
    State state_ = State::Data;
};

inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

}  // namespace vosta::bench
