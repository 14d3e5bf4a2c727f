// The whole machine over an arbitrary memory image and key events, run headless for a bounded
// number of frames with a read tape of ours inserted and a save tape in the scratch folder:
//   byte 0     flags: bit 0 RAM mapped over the monitor ROM before the start (the machine
//              starts in the image), bit 1 the save tape already holds a record of the user's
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
#include "host/frame_schedule.h"
#include "host/host_state.h"
#include "host/machine.h"
#include "platform/headless_platform.h"
#include "sound/sound_control.h"
#include "tape/mzt_image.h"

#ifndef BUILTIN_ROM_DIR
#error "BUILTIN_ROM_DIR names the folder of the built-in IPL.ROM and FONT.ROM, with a trailing '/'"
#endif

namespace fuzz {

namespace {

constexpr int32_t max_frames = 4;
constexpr int64_t buffer_duration_us = int64_t{Machine::buffer_samples} * 1'000'000 / Machine::sample_rate;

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

// Port 3 of the RAM file, passed on to the memory map with each address written noted, so that
// the next run starts with the RAM file as clear as a new machine's without clearing 16 MB.
class RamFileWrites final : public DEVICE {
public:
    explicit RamFileWrites(MEMORY& memory_map) : memory(memory_map) {}
    void write_port8(uint32_t port, uint32_t value) override {
        written.push_back(memory.ram_file.ram_file_address);
        memory.write_port8(port, value);
    }
    void clear_written() {
        for (uint32_t address : written) memory.ram_file.ram_file[address & (RamFile::size - 1)] = 0;
        written.clear();
    }

private:
    MEMORY& memory;
    std::vector<uint32_t> written;
};

struct KeyEvent {
    uint8_t frame;
    uint8_t vk;
    uint8_t flags;
};

class MachineBench {
public:
    MachineBench() {
        platform::install(&headless);
        headless.keep_played_samples = false;
        host.program_directory = scratch_directory();
        host.program_directory_computed = true;
        for (const char* rom : {"IPL.ROM", "FONT.ROM"}) {
            const std::vector<uint8_t> image = read_scratch_file(std::string(BUILTIN_ROM_DIR) + rom);
            check(!image.empty(), "the built-in ROM images are there");
            write_scratch_file(scratch_file(rom), image.data(), image.size());
        }
        write_scratch_file(read_path, read_tape.data(), read_tape.size());
        machine = std::make_unique<Machine>();
        machine->power_on();
        machine->apply_settings();
        schedule = std::make_unique<FrameSchedule>(*machine->memory, *machine->cpu, *machine->display);
        ram_file_writes = std::make_unique<RamFileWrites>(*machine->memory);
    }

    void run(const uint8_t* bytes, size_t count);

private:
    void start(uint8_t flags, uint16_t image_address, const uint8_t* image, size_t image_size);
    void run_frame(int32_t frame, const std::vector<KeyEvent>& keys);
    void check_tapes(bool user_data);

    platform::HeadlessPlatform headless;
    const std::string read_path = scratch_file("read.mzt");
    const std::string save_path = scratch_file("save.mzt");
    std::unique_ptr<Machine> machine;
    std::unique_ptr<FrameSchedule> schedule;
    std::unique_ptr<RamFileWrites> ram_file_writes;
    int64_t next_buffer_due_us = 0;
    uint64_t headers_written = 0;
};

void MachineBench::run(const uint8_t* bytes, size_t count) {
    platform::install(&headless);
    ByteReader input(bytes, count);
    const uint8_t flags = input.byte();
    const int32_t frames = 1 + input.byte() % max_frames;
    const uint8_t key_count = input.byte() % 32;
    std::vector<KeyEvent> keys;
    for (uint8_t i = 0; i < key_count; ++i) {
        KeyEvent key{};
        key.frame = static_cast<uint8_t>(input.byte() % frames);
        key.vk = input.byte();
        key.flags = input.byte();
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    const uint16_t image_address = input.word();
    start(flags, image_address, input.rest(), std::min<size_t>(input.rest_size(), 0x10000));
    for (int32_t frame = 0; frame < frames; ++frame) run_frame(frame, keys);
    check_tapes(flags & 2);
    ram_file_writes->clear_written();
}

// As the Reset command leaves the machine, with the image in RAM and fresh tapes.
void MachineBench::start(uint8_t flags, uint16_t image_address, const uint8_t* image, size_t image_size) {
    machine->reset_machine();
    machine->io->wire_write(3, *ram_file_writes, 3);
    auto& ram = machine->memory->ram;
    ram.fill(0);
    for (size_t i = 0; i < image_size; ++i) ram[(image_address + i) & 0xFFFF] = image[i];
    if (flags & 1) machine->memory->write_port8(0xE0, 0);

    MEMORY& memory = *machine->memory;
    memory.tape.eject_read_tape();
    memory.tape.eject_write_tape();
    if (flags & 2) {
        write_scratch_file(save_path, users_record.data(), users_record.size());
    } else {
        std::error_code ignored;
        std::filesystem::remove(save_path, ignored);
    }
    memory.tape.insert_read_tape(read_path);
    memory.tape.insert_save_tape(save_path);
    headers_written = 0;
    headless.right_shift = false;
    next_buffer_due_us = current_emulated_time_us() + buffer_duration_us;
}

// One pacing step of the runner: the keys due, the frame, the wave buffers its time filled,
// the sound fed, then the messages it caused.
void MachineBench::run_frame(int32_t frame, const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) {
        if (key.frame != frame) continue;
        headless.right_shift = key.flags & 2;
        if (key.flags & 1) {
            machine->keyboard->key_down_event(key.vk);
        } else {
            machine->keyboard->key_up_event(key.vk);
        }
    }
    schedule->run_frame(true);
    for (; current_emulated_time_us() >= next_buffer_due_us; next_buffer_due_us += buffer_duration_us) {
        headless.play_next_buffer();
    }
    schedule->feed_sound();
    platform::Message message;
    while (headless.message_waiting() && headless.get_message(message)) {
        if (message.id == platform::MM_WOM_DONE) on_wave_buffer_done();
        if (message.id == platform::WM_COMMAND && message.wparam == static_cast<uintptr_t>(DataRecorder::TAPE_NOTIFY) &&
            message.lparam == DataRecorder::TAPE_WRITTEN) {
            ++headers_written;
        }
    }
    headless.message_boxes.clear();
}

void MachineBench::check_tapes(bool user_data) {
    check(read_scratch_file(read_path) == read_tape, "the read tape is never written");
    const std::vector<uint8_t> saved = read_scratch_file(save_path);
    const std::vector<uint8_t> kept = user_data ? users_record : std::vector<uint8_t>{};
    check(saved.size() >= kept.size() && std::equal(kept.begin(), kept.end(), saved.begin()),
          "the save tape keeps what it held");
    check(saved.size() >= kept.size() + headers_written * mzt::HEADER_SIZE,
          "the save tape grows by a header for every header written");
}

}  // namespace

int run_machine_input(const uint8_t* bytes, size_t count) {
    static MachineBench bench;
    bench.run(bytes, count);
    return 0;
}

}  // namespace fuzz
