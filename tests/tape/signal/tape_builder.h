// Tapes for the tests: records from their fields, MZT images built byte by byte from them, and
// the pulses of a tape as the machine's format lays them out, counted here from the format's
// own table (gaps, marks, bytes, checksums, pause, copy) rather than taken from the encoder.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tape/signal/tape_record.h"

namespace tape_test {

using tape_signal::TapeRecord;

// Bytes that vary: every value turns up in a few hundred, 0x00 and 0xFF among the first.
inline std::vector<uint8_t> pattern(size_t size, uint8_t seed = 0) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + seed + (i % 3 == 0 ? 0x80 : 0));
    if (size > 1) bytes[1] = 0x00;
    if (size > 2) bytes[2] = 0xFF;
    return bytes;
}

inline TapeRecord program(const std::vector<uint8_t>& name, std::vector<uint8_t> data, uint8_t attribute = 0x01,
                          uint16_t load = 0x1200, uint16_t exec = 0x1200) {
    TapeRecord record;
    record.header.emplace();
    record.header->fill(0);
    (*record.header)[0] = attribute;
    for (size_t i = 0; i < 17; ++i) (*record.header)[1 + i] = i < name.size() ? name[i] : 0x0D;
    const auto put = [&](size_t at, uint16_t value) {
        (*record.header)[at] = static_cast<uint8_t>(value);
        (*record.header)[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(0x12, static_cast<uint16_t>(data.size()));
    put(0x14, load);
    put(0x16, exec);
    record.data = std::move(data);
    return record;
}

inline TapeRecord program(const std::string& name, std::vector<uint8_t> data) {
    return program(std::vector<uint8_t>(name.begin(), name.end()), std::move(data));
}

inline TapeRecord data_only(std::vector<uint8_t> data) { return TapeRecord{std::nullopt, std::move(data)}; }

// The image as the recorder reads it: each header, then its data. A record without a header
// takes the made-up one an MZT image keeps such a block under.
inline std::vector<uint8_t> mzt_image(const std::vector<TapeRecord>& records) {
    std::vector<uint8_t> image;
    for (const TapeRecord& record : records) {
        std::vector<uint8_t> header(128, 0);
        if (record.header) {
            header.assign(record.header->begin(), record.header->end());
        } else {
            std::fill_n(header.begin() + 1, 17, 0x0D);
            header[0x12] = static_cast<uint8_t>(record.data.size());
            header[0x13] = static_cast<uint8_t>(record.data.size() >> 8);
            const std::string mark = "DATA BLOCK ONLY";
            std::copy(mark.begin(), mark.end(), header.begin() + 0x18);
        }
        image.insert(image.end(), header.begin(), header.end());
        image.insert(image.end(), record.data.begin(), record.data.end());
    }
    return image;
}

// true: a long pulse (a 1 bit), false: a short one.
using Pulses = std::vector<bool>;

inline void append_block(Pulses& pulses, const std::vector<uint8_t>& bytes, bool header) {
    const auto run = [&](size_t count, bool long_pulse) { pulses.insert(pulses.end(), count, long_pulse); };
    uint32_t ones = 0;
    for (uint8_t byte : bytes) ones += static_cast<uint32_t>(std::popcount(byte));
    std::vector<uint8_t> sent = bytes;
    sent.push_back(static_cast<uint8_t>(ones >> 8 & 0xFF));
    sent.push_back(static_cast<uint8_t>(ones & 0xFF));
    const auto send_bytes = [&] {
        for (uint8_t byte : sent) {
            pulses.push_back(true);
            for (int bit = 7; bit >= 0; --bit) pulses.push_back((byte >> bit) & 1);
        }
    };
    run(header ? 22'000 : 11'000, false);
    run(header ? 40 : 20, true);
    run(header ? 40 : 20, false);
    run(1, true);
    send_bytes();
    run(1, true);
    run(256, false);
    send_bytes();
    run(1, true);
}

inline Pulses tape_pulses(const std::vector<TapeRecord>& records) {
    Pulses pulses;
    for (const TapeRecord& record : records) {
        if (record.header) append_block(pulses, {record.header->begin(), record.header->end()}, true);
        append_block(pulses, record.data, false);
    }
    return pulses;
}

// Where a block's first copy starts, in pulses from the block's own start.
inline size_t first_copy_offset(bool header) { return (header ? 22'000 + 80 : 11'000 + 40) + 1; }
inline size_t block_pulses(size_t bytes, bool header) {
    return first_copy_offset(header) + 2 * 9 * (bytes + 2) + 1 + 256 + 1;
}

}  // namespace tape_test
