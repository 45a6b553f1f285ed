#pragma once
// SHA-256 (FIPS 180-4), written here so that the backup needs no library
// beyond the C++ runtime: the content hash that tells a changed backup from
// an unchanged one. A cryptographic hash, so that no accidental change of a
// program can leave the same value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vosta::backup {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Add(const void* data, size_t length);
    void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
    // The digest of everything added; the object is spent afterwards.
    Digest Finish();

    static std::string Hex(const Digest& digest);

private:
    void Compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    uint8_t block_[64] = {};
    size_t blockLength_ = 0;
    uint64_t totalLength_ = 0;
};

}  // namespace vosta::backup
