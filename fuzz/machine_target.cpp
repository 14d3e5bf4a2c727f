// The whole machine over an arbitrary memory image and key events, run headless for a bounded
// number of frames with a read tape of ours inserted and a save tape in the scratch folder:
//   byte 0     flags: bit 0 RAM mapped over the monitor ROM before the start (the machine
//              starts in the image), bit 1 the save tape already holds a record of the user's,
//              bit 2 no read tape (so that what the program writes on the cassette bit while
//              the motor runs is recorded)
//   byte 1     the number of frames, 1 to max_frames
//   byte 2     the number of key events, up to 31
//   3 bytes    each event: its frame, the host key, then bit 0 down (else up), bit 1 right Shift
//   2 bytes    where the image goes in RAM
//   the rest   the image, at most 64 KB, over RAM otherwise cleared
// What must hold whatever the input: the run ends within its frames; the read tape is never
// written; the save tape keeps what it held and grows by at least a header for every header
// the recorder reported written. (Whether the program meant to write whole records cannot be
// told from outside the processor, so the records' chaining itself is not checked here; the
// tape target checks every write against what memory held.)
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "host/headless_machine.h"
#include "tape/mzt_image.h"

#ifndef BUILTIN_ROM_DIR
#error "BUILTIN_ROM_DIR names the folder of the built-in IPL.ROM and FONT.ROM, with a trailing '/'"
#endif

namespace fuzz {

namespace {

constexpr int32_t max_frames = 4;

// A record as the monitor saves one: the first 32 header bytes, then the block.
std::vector<uint8_t> tape_record(const std::string& name, uint16_t load_address, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> record(mzt::HEADER_SIZE, 0);
    record[0] = 0x01;
    for (size_t i = 0; i < 17; ++i) record[1 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0x0D;
    record[mzt::SIZE_OFFSET] = static_cast<uint8_t>(block.size());
    record[mzt::SIZE_OFFSET + 1] = static_cast<uint8_t>(block.size() >> 8);
    record[mzt::LOAD_ADDRESS_OFFSET] = static_cast<uint8_t>(load_address);
    record[mzt::LOAD_ADDRESS_OFFSET + 1] = static_cast<uint8_t>(load_address >> 8);
    record[mzt::LOAD_ADDRESS_OFFSET + 2] = static_cast<uint8_t>(load_address);
    record[mzt::LOAD_ADDRESS_OFFSET + 3] = static_cast<uint8_t>(load_address >> 8);
    record.insert(record.end(), block.begin(), block.end());
    return record;
}

// The read tape: a program that prints a letter and returns, then a record of data.
const std::vector<uint8_t> read_tape = [] {
    std::vector<uint8_t> tape = tape_record("HELLO", 0x1200, {0x3E, 0x41, 0xCD, 0x12, 0x00, 0xC9});
    const std::vector<uint8_t> data = tape_record("DATA", 0x3000, std::vector<uint8_t>(300, 0x5A));
    tape.insert(tape.end(), data.begin(), data.end());
    return tape;
}();
const std::vector<uint8_t> users_record = tape_record("MINE", 0x2000, {1, 2, 3, 4});

struct KeyEvent {
    uint8_t frame;
    uint8_t vk;
    uint8_t flags;
};

// What stays from one input to the next: the folder with the ROM images and the read tape.
struct Scratch {
    Scratch() : directory(scratch_directory()) {
        for (const char* rom : {"IPL.ROM", "FONT.ROM"}) {
            const std::vector<uint8_t> image = read_scratch_file(std::string(BUILTIN_ROM_DIR) + rom);
            check(!image.empty(), "the built-in ROM images are there");
            write_scratch_file(directory + rom, image.data(), image.size());
        }
        write_scratch_file(read_path, read_tape.data(), read_tape.size());
    }
    const std::string directory;
    const std::string read_path = scratch_file("read.mzt");
    const std::string save_path = scratch_file("save.mzt");
};

// A new machine as the Reset command leaves it, with the image in RAM and fresh tapes.
void start(HeadlessMachine& driver, const Scratch& scratch, uint8_t flags, uint16_t image_address,
           const uint8_t* image, size_t image_size) {
    Settings settings;
    driver.start(settings);
    Machine& machine = driver.machine;
    auto& ram = machine.memory->ram;
    for (size_t i = 0; i < image_size; ++i) ram[(image_address + i) & 0xFFFF] = image[i];
    if (flags & 1) machine.memory->write_port8(0xE0, 0);

    if (flags & 2) {
        write_scratch_file(scratch.save_path, users_record.data(), users_record.size());
    } else {
        std::error_code ignored;
        std::filesystem::remove(scratch.save_path, ignored);
    }
    if (!(flags & 4)) machine.memory->tape.insert_read_tape(scratch.read_path);
    machine.memory->tape.insert_save_tape(scratch.save_path);
}

void check_tapes(const HeadlessMachine& driver, const Scratch& scratch, bool user_data) {
    check(read_scratch_file(scratch.read_path) == read_tape, "the read tape is never written");
    const std::vector<uint8_t> saved = read_scratch_file(scratch.save_path);
    const std::vector<uint8_t> kept = user_data ? users_record : std::vector<uint8_t>{};
    check(saved.size() >= kept.size() && std::equal(kept.begin(), kept.end(), saved.begin()),
          "the save tape keeps what it held");
    const auto headers_written = static_cast<uint64_t>(
        std::count(driver.tape_notices.begin(), driver.tape_notices.end(), DataRecorder::TAPE_WRITTEN));
    check(saved.size() >= kept.size() + headers_written * mzt::HEADER_SIZE,
          "the save tape grows by a header for every header written");
}

}  // namespace

// One pacing step of the runner a frame: the keys due, the frame, the wave buffers its time
// filled, the sound fed, then the messages it caused.
int run_machine_input(const uint8_t* bytes, size_t count) {
    static const Scratch scratch;
    ByteReader input(bytes, count);
    const uint8_t flags = input.byte();
    const int32_t frames = 1 + input.byte() % max_frames;
    const uint8_t key_count = input.byte() % 32;
    std::vector<KeyEvent> events;
    for (uint8_t i = 0; i < key_count; ++i) {
        KeyEvent key{};
        key.frame = static_cast<uint8_t>(input.byte() % frames);
        key.vk = input.byte();
        key.flags = input.byte();
        events.push_back(key);
    }
    std::stable_sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    std::vector<HeadlessKey> keys;
    for (const KeyEvent& key : events) keys.push_back({key.frame, (key.flags & 1) != 0, key.vk, (key.flags & 2) != 0});
    const uint16_t image_address = input.word();

    HeadlessMachine driver(MachinePaths::in(scratch.directory));
    start(driver, scratch, flags, image_address, input.rest(), std::min<size_t>(input.rest_size(), 0x10000));
    driver.set_keys(std::move(keys));
    for (int32_t frame = 0; frame < frames; ++frame) driver.step();
    check_tapes(driver, scratch, flags & 2);
    return 0;
}

}  // namespace fuzz
