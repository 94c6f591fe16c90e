/*
 * Computes SHA-256 digests, HMACs keyed with them, and their hex text. Add collects bytes into a
 * block and runs Compress whenever it is full; Finish pads the rest through Add and writes out the
 * state. Hash and Hmac wrap this sequence, with a new object for each digest.
 */
#include "services/Sha256.h"

#include <algorithm>
#include <bit>

namespace Nolt {

namespace {

// Compress adds one entry in each of its 64 rounds, picked by round number, so the order matters
// as much as the values.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Builds the word from single bytes, so the result does not depend on the machine's byte order: 01
// 02 03 04 gives 0x01020304. Widening before the shift keeps a high first byte out of the sign bit
// of an int.
std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Only a view: the digest has to stay alive while the text is in use.
std::string_view AsText(const Sha256::Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

}  // namespace

Sha256::Sha256() : state_(kInitialState) {}

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    Sha256 hash;
    hash.Add(bytes);
    return hash.Finish();
}

// The key is fitted to one block: a longer one is replaced by its digest, while one of exactly
// block size is used as it is. The rest of the block stays zero, so a short key and the same key
// with a zero byte added give the same result.
Sha256::Digest Sha256::Hmac(std::string_view key, std::string_view message) {
    std::string block(kBlockSize, '\0');
    if (key.size() > kBlockSize) {
        Digest shortKey = Hash(key);
        std::copy(shortKey.begin(), shortKey.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::string inner = block;
    std::string outer = block;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        inner[i] = static_cast<char>(inner[i] ^ 0x36);
        outer[i] = static_cast<char>(outer[i] ^ 0x5c);
    }
    // The padded key has to go in ahead of the message, and the outer pass hashes the inner
    // digest's raw bytes, not its hex text.
    Sha256 innerHash;
    innerHash.Add(inner);
    innerHash.Add(message);
    Digest innerDigest = innerHash.Finish();

    Sha256 outerHash;
    outerHash.Add(outer);
    outerHash.Add(AsText(innerDigest));
    return outerHash.Finish();
}

std::string Sha256::Hex(const Digest& digest) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        // The high half comes first, so 0xa7 becomes "a7".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

// Where the input is split does not matter: adding "ab" and then "c" equals adding "abc". Between
// calls pendingSize_ stays below kBlockSize, which leaves room for the next byte.
void Sha256::Add(std::string_view bytes) {
    totalBytes_ += bytes.size();
    for (char c : bytes) {
        pending_[pendingSize_++] = static_cast<std::uint8_t>(c);
        if (pendingSize_ == kBlockSize) {
            Compress(pending_.data());
            pendingSize_ = 0;
        }
    }
}

// The object is not reset and its state now includes the padding, so another message needs a new
// object.
Sha256::Digest Sha256::Finish() {
    // Taken before the padding goes in, because Add counts those bytes in totalBytes_ as well.
    const std::uint64_t bitLength = totalBytes_ * 8;
    // One 0x80 byte, zeros up to 56 bytes into a block, then the length in bits.
    std::string padding(1, static_cast<char>(0x80));
    // Counts the 0x80 byte too. With 3 bytes pending, used is 4 and 52 zeros follow: 3 + 1 + 52 +
    // 8 = 64, one block. With 60 pending, used is 61, the length no longer fits, and 59 zeros
    // carry it into a second block: 60 + 1 + 59 + 8 = 128.
    const std::size_t used = (pendingSize_ + 1) % kBlockSize;
    padding.append(used <= 56 ? 56 - used : kBlockSize + 56 - used, '\0');
    // The length goes in as eight bytes, highest first, matching how Compress reads its words.
    for (int shift = 56; shift >= 0; shift -= 8) {
        padding.push_back(static_cast<char>((bitLength >> shift) & 0xff));
    }
    Add(padding);

    Digest digest;
    for (std::size_t i = 0; i < state_.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b) {
            digest[i * 4 + b] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * b));
        }
    }
    return digest;
}

void Sha256::Compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w;
    for (std::size_t i = 0; i < 16; ++i) {
        w[i] = ReadBigEndian(block + i * 4);
    }
    // Each further word mixes four earlier ones; w[16] comes from w[0], w[1], w[9] and w[14]. The
    // sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }

    // These are copies: state_ has to keep its old value for the addition at the end.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        // Each bit of e selects the bit of f where it is 1 and of g where it is 0; `majority`
        // below takes the value that at least two of a, b and c share.
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
        const std::uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // The moves run from h back to a, so each variable is read before it is overwritten; t1
        // and t2 have to be ready beforehand because they use the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> mixed = {a, b, c, d, e, f, g, h};
    // Adding to the previous state, rather than replacing it, chains this block to the ones before
    // it.
    for (std::size_t i = 0; i < state_.size(); ++i) {
        state_[i] += mixed[i];
    }
}

}  // namespace Nolt
