// SHA-256 (FIPS 180-4), for the fingerprints of the ROM images a save state ran with and the
// state file's checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using Sha256Digest = std::array<uint8_t, 32>;

// The hash of a message given in pieces of any size.
class Sha256 {
public:
    void update(std::span<const uint8_t> bytes);
    // The digest of everything given so far; the object then starts a new message.
    Sha256Digest finish();

private:
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> state = initial_state;
    std::array<uint8_t, 64> pending{};  // the start of a block not yet compressed
    size_t pending_count = 0;
    uint64_t message_bytes = 0;

    static constexpr std::array<uint32_t, 8> initial_state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
};

Sha256Digest sha256(std::span<const uint8_t> bytes);

// Two lower-case hex digits per byte, as sha256sum prints a digest.
std::string lower_hex(std::span<const uint8_t> bytes);
