#pragma once
// Where the transfer tells the operator more than a code's text: a line of
// the terminal's own in the grid (a save that failed, with its file, its
// bytes and its part).

namespace vosta {

class TransferNotices {
public:
    virtual ~TransferNotices() = default;
    // Code page 932 text ending in "\n\r", shown on a line of its own.
    virtual void ShowNotice(const char* text) = 0;
};

}  // namespace vosta
