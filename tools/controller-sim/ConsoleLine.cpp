#include "ConsoleLine.h"

namespace vosta::sim {
namespace {

constexpr uint8_t kNul = 0x00;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kBs = 0x08;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kDel = 0x7F;

// Only bytes that print are collected and echoed: an echoed control byte
// would act in the terminal (an ENQ would start a transfer packet there).
bool Prints(uint8_t b) { return (b >= 0x20 && b < kDel) || (b >= 0x80 && b < 0xFF); }

}  // namespace

bool ConsoleLine::Take(uint8_t b, std::string& echo) {
    if (afterCr_) {
        afterCr_ = false;
        if (b == kLf || b == kNul) return false;
    }
    switch (b) {
        case kCr:
            afterCr_ = true;
            [[fallthrough]];
        case kLf:
            echo += "\r\n";
            done_ = line_;
            line_.clear();
            return true;
        case kBs:
        case kDel:
            if (!line_.empty()) {
                line_.pop_back();
                echo += "\b \b";
            }
            return false;
        case kCan:
            // Nothing is echoed: the terminal sends the line again at once and
            // reads the echo away up to the LF; an echoed line end here would
            // end that wait too early.
            line_.clear();
            return false;
        default:
            if (!Prints(b)) return false;
            if (line_.size() >= kMaxLine) {
                echo += static_cast<char>(kBel);
                return false;
            }
            line_ += static_cast<char>(b);
            echo += static_cast<char>(b);
            return false;
    }
}

}  // namespace vosta::sim
