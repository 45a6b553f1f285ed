#pragma once
// What the window's end-to-end tests share: a bounded wait, a file's bytes,
// and the two pixel colours they read off a screenshot.

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace vosta::test {

// Polls the condition every 50 ms until it holds or the limit has passed.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A screenshot kept in the build's screenshot folder too, to look at after the run.
inline void KeepScreenshot(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(VOSTA_E2E_SHOTS_DIR, ignored);
    std::filesystem::copy_file(file, std::filesystem::path(VOSTA_E2E_SHOTS_DIR) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

// Ink of the grid's black-on-white text, and its white ground.
inline bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }
inline bool White(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

}  // namespace vosta::test
