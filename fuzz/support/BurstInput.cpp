/*
 * Turns raw fuzz bytes into a row count, option bits and a stream cut into consecutive, non-empty
 * bursts that together cover it.
 */
#include "support/BurstInput.h"

#include <algorithm>

namespace vosta::fuzz {

BurstInput ParseBurstInput(const uint8_t* data, size_t size, size_t maxStream) {
    BurstInput input;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::vector<size_t> cuts;
    size_t header = 0;
    if (size >= 3) {
        input.rows = data[0] % 51;
        input.options = data[1];
        // Bounded so the offset pairs stay inside the input: size 8 with data[2] = 9 gives k = 2,
        // leaving one stream byte.
        const size_t k = std::min<size_t>(data[2], (size - 3) / 2);
        header = 3 + 2 * k;
        for (size_t i = 0; i < k; ++i) cuts.push_back(data[3 + 2 * i] | (data[4 + 2 * i] << 8));
    }
    input.stream = std::string_view(bytes + header, std::min(size - header, maxStream));
    // The + 1 allows a cut at the very end and avoids modulo zero on an empty stream.
    for (size_t& cut : cuts) cut %= input.stream.size() + 1;
    cuts.push_back(input.stream.size());
    std::sort(cuts.begin(), cuts.end());
    size_t at = 0;
    for (size_t cut : cuts) {
        // Repeated cuts and cuts at 0 add no burst.
        if (cut > at) input.bursts.push_back(input.stream.substr(at, cut - at));
        at = std::max(at, cut);
    }
    return input;
}

}  // namespace vosta::fuzz
