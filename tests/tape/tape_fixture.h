// A data recorder over a plain 64 KB memory map and a separate raw RAM (so a test sees which one
// an operation used), its notices and messages recorded, MZT records built from their fields,
// and a temporary directory for the tape files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "device/device.h"
#include "tape/data_recorder.h"
#include "tape/signal/tape_signal_encoder.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_events.h"
#include "tests/support/temporary_directory.h"

class MapMemory final : public DEVICE {
public:
    void write_memory8(uint32_t address, uint32_t value) override {
        bytes[address & 0xFFFF] = static_cast<uint8_t>(value);
    }
    uint32_t read_memory8(uint32_t address) override { return bytes[address & 0xFFFF]; }

    std::array<uint8_t, 65536> bytes{};
};

struct TapeRecord {
    std::string name = "PROGRAM";
    uint16_t load_address = 0x1200;
    uint16_t exec_address = 0x1200;
    std::vector<uint8_t> data{};
    std::optional<std::vector<uint8_t>> patch_list{};  // bytes from offset 0x44, cut at the header's end
    bool patch_marked = true;                        // "PAT:" in front of the list
    std::optional<uint16_t> claimed_size{};            // a size field that disagrees with data

    std::vector<uint8_t> header() const {
        std::vector<uint8_t> bytes(128, 0);
        bytes[0] = 0x01;
        for (size_t i = 0; i < 17; ++i) bytes[1 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0x0D;
        const uint16_t size = claimed_size.value_or(static_cast<uint16_t>(data.size()));
        put_word(bytes, 0x12, size);
        put_word(bytes, 0x14, load_address);
        put_word(bytes, 0x16, exec_address);
        if (patch_list) {
            if (patch_marked) std::copy_n("PAT:", 4, bytes.begin() + 0x40);
            for (size_t i = 0; i < patch_list->size() && 0x44 + i < 128; ++i) bytes[0x44 + i] = (*patch_list)[i];
        }
        return bytes;
    }

    static void put_word(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
};

inline std::vector<uint8_t> tape_image(const std::vector<TapeRecord>& records) {
    std::vector<uint8_t> image;
    for (const TapeRecord& record : records) {
        const std::vector<uint8_t> header = record.header();
        image.insert(image.end(), header.begin(), header.end());
        image.insert(image.end(), record.data.begin(), record.data.end());
    }
    return image;
}

// The record as the tape signal library has it, to make recordings of.
inline tape_signal::TapeRecord signal_record(const TapeRecord& record) {
    tape_signal::TapeRecord signal;
    signal.header.emplace();
    const std::vector<uint8_t> header = record.header();
    std::copy(header.begin(), header.end(), signal.header->begin());
    signal.data = record.data;
    return signal;
}

class TapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        directory = scratch.path;
        recorder.events = &events;
    }

    std::string path(const std::string& name) const { return scratch.file(name); }
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) const { scratch.write(name, bytes); }
    std::vector<uint8_t> file_bytes(const std::string& name) const { return scratch.read(name); }
    // A recording of the records as pellanvortix-tape convert makes one.
    void write_recording(const std::string& name, const std::vector<tape_signal::TapeRecord>& records) const {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        ASSERT_TRUE(file);
        EXPECT_TRUE(tape_signal::write_tape_wav(file, records));
        ASSERT_EQ(std::fclose(file), 0);
    }

    // The codes of the tape notices since the last call.
    std::vector<intptr_t> notices() {
        std::vector<intptr_t> codes(events.notices.begin(), events.notices.end());
        events.notices.clear();
        return codes;
    }

    // The texts of the messages since the last call.
    std::vector<std::string> boxes() {
        std::vector<std::string> texts = events.messages;
        events.messages.clear();
        return texts;
    }

    std::vector<uint8_t> monitor_header_area() const { return {ram.begin() + 0x10F0, ram.begin() + 0x1110}; }

    std::vector<uint8_t> memory_at(uint32_t address, size_t count) const {
        return {memory.bytes.begin() + address, memory.bytes.begin() + address + count};
    }

    // Sets the machine up as the monitor does before saving: the header's first 32 bytes in its
    // area, the program in memory.
    void put_program_in_machine(const TapeRecord& record) {
        const std::vector<uint8_t> header = record.header();
        std::copy_n(header.begin(), 32, ram.begin() + 0x10F0);
        std::copy(record.data.begin(), record.data.end(), memory.bytes.begin() + record.load_address);
    }

    void save_program(const TapeRecord& record) {
        put_program_in_machine(record);
        EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 1);
        EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 1);
    }

    RecordingEvents events;
    MapMemory memory;
    std::array<uint8_t, 65536> ram{};
    DataRecorder recorder{memory, ram.data()};
    TemporaryDirectory scratch;
    std::filesystem::path directory;  // where the tape files of a test go
};

// Table cases (structs whose first member is `const char* name`) print and are named by it, so
// test names stay short and the same from run to run.
template <typename Case>
    requires std::is_same_v<decltype(Case::name), const char*>
void PrintTo(const Case& test_case, std::ostream* out) {
    *out << test_case.name;
}

