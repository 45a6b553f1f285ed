#pragma once
// How the receive-path targets read their input: a short header that sets the
// terminal up and says where the bursts end, then the controller's bytes.
//
//   byte 0     visibleRows, modulo 51 (0 to 50)
//   byte 1     options, see below
//   byte 2     k, the number of cut offsets
//   2k bytes   the cut offsets, 16-bit little-endian, each modulo the
//              length of the stream + 1
//   the rest   the controller's bytes, fed as bursts between the cuts (a
//              burst longer than 4096 bytes arrives as several reads)
//
// An input shorter than the header is all stream, with 25 rows and no options.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vosta::fuzz {

// A plain enum: the options are bits of the input's byte 1, combined and tested with | and &.
enum BurstOption : unsigned {
    kReenterFromBox = 1,  // a message box of a pass delivers the next burst, as the platform's modal loop can
    kLogOn = 2,           // the log file is open
    kJapanese = 4,        // message texts in Japanese
    kShortSends = 8,      // every send passes at most 5 bytes, so sends fail
};

struct BurstInput {
    int rows = 25;
    unsigned options = 0;
    std::string_view stream;
    std::vector<std::string_view> bursts;  // the stream cut at the offsets, none empty
};

// maxStream: the stream is cut to this length first.
BurstInput ParseBurstInput(const uint8_t* data, size_t size, size_t maxStream);

}  // namespace vosta::fuzz
