#pragma once
// SHA-256 and HMAC-SHA256, enough to turn the machine id into a device id that cannot be
// traced back to it. Small and checked against the published test vectors; not meant for
// bulk hashing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Nolt {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    static Digest Hash(std::string_view bytes);
    static Digest Hmac(std::string_view key, std::string_view message);
    // Lower-case hexadecimal, two digits per byte.
    static std::string Hex(const Digest& digest);

    Sha256();
    void Add(std::string_view bytes);
    Digest Finish();

private:
    static constexpr std::size_t kBlockSize = 64;

    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, kBlockSize> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t totalBytes_ = 0;
};

}  // namespace Nolt
