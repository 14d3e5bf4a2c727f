#include "tape/data_recorder.h"

#include <algorithm>
#include <limits>

#include "device/device.h"
#include "tape/mzt_image.h"
#include "tape/record_chain.h"
#include "tape/signal/wav_append.h"
#include "tape/tape_files.h"
#include "tape/tape_transport.h"

namespace {

// The monitor's header area and, inside it, the block size and address it loads or saves.
constexpr uint32_t MONITOR_HEADER_AREA = 0x10F0;
constexpr uint32_t MONITOR_BLOCK_SIZE = 0x1102;
constexpr uint32_t MONITOR_BLOCK_ADDRESS = 0x1104;
constexpr uint32_t ADDRESS_MASK = 0xFFFF;

void store_in_memory(DEVICE& memory, const uint8_t* bytes, uint32_t length, uint32_t address) {
    for (uint32_t i = 0; i < length; ++i) memory.write_memory8((address + i) & ADDRESS_MASK, bytes[i]);
}

}  // namespace

DataRecorder::DataRecorder(DEVICE& memory_map, uint8_t* machine_ram) : memory(memory_map), ram(machine_ram) {}

DataRecorder::~DataRecorder() { take_back_unfinished_record(); }

DataRecorder::Block DataRecorder::block_for(int32_t mode, uint32_t length, uint32_t address) const {
    if (mode == 0) return {mzt::read_word(ram + MONITOR_BLOCK_SIZE), mzt::read_word(ram + MONITOR_BLOCK_ADDRESS)};
    return {length & ADDRESS_MASK, address & ADDRESS_MASK};
}

bool DataRecorder::measure_read_tape() {
    const std::optional<uint64_t> size = read_tape_length();
    // Saturating rather than keeping the low bits, so position arithmetic never wraps.
    read_tape_size = static_cast<uint32_t>(std::min<uint64_t>(size.value_or(0), std::numeric_limits<uint32_t>::max()));
    return size.has_value();
}

void DataRecorder::notify(int32_t code) {
    if (events) events->tape_notice(code);
}

void DataRecorder::show_message(const std::string& text) {
    if (events) events->tape_message(text);
}

int32_t DataRecorder::end_of_tape() {
    show_message("End of a tape");
    read_position = 0;
    header_just_read = false;
    notify(TAPE_AT_TOP);
    return 0;
}

int32_t DataRecorder::fail_loading() {
    show_message("Fail Loading");
    read_position = 0;
    header_just_read = false;
    notify(TAPE_AT_TOP);
    return 0;
}

std::optional<uint32_t> DataRecorder::next_record_start(TapeFile& file) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(read_tape_path, error);
    if (!chain || chain->path != read_tape_path || chain->size != read_tape_size || chain->modified != modified) {
        chain = RecordChain{read_tape_path, read_tape_size, modified, chained_record_starts(file, read_tape_size)};
    }
    if (chain->starts.empty()) return std::nullopt;
    const auto next = std::lower_bound(chain->starts.begin(), chain->starts.end(), read_position);
    return next == chain->starts.end() ? read_tape_size : *next;
}

int32_t DataRecorder::tape_read_header(int32_t mode, uint32_t length, uint32_t address) {
    follow_signal();
    const int32_t answer = read_header_here(mode, length, address);
    leave_signal();
    return answer;
}

int32_t DataRecorder::tape_read_data(int32_t mode, uint32_t length, uint32_t address) {
    follow_signal();
    const int32_t answer = read_data_here(mode, length, address);
    leave_signal();
    return answer;
}

int32_t DataRecorder::read_header_here(int32_t mode, uint32_t length, uint32_t address) {
    if (!read_tape_inserted) return 0;
    // Something that is no longer a readable regular file (a named pipe put in its place would
    // block the open) answers as a file that cannot be opened.
    if (!measure_read_tape()) return 0;
    TapeFile file = open_read_tape();
    if (!file.is_open()) return 0;
    header_just_read = false;
    if (const auto next = next_record_start(file)) read_position = *next;
    tape_buffer.fill(0);
    file.seek(read_position);
    if (uint64_t{read_position} + mzt::HEADER_SIZE > read_tape_size) return end_of_tape();
    file.read(tape_buffer.data(), mzt::HEADER_SIZE);
    read_position += mzt::HEADER_SIZE;
    file.close();
    if (mode == 0) {
        std::copy_n(tape_buffer.data(), mzt::MONITOR_PART_SIZE, ram + MONITOR_HEADER_AREA);
    } else {
        store_in_memory(memory, tape_buffer.data(), length & ADDRESS_MASK, address & ADDRESS_MASK);
    }
    header_just_read = true;
    return 1;
}

int32_t DataRecorder::read_data_here(int32_t mode, uint32_t length, uint32_t address) {
    if (!read_tape_inserted) return 0;
    // Something that is no longer a readable regular file (a named pipe put in its place would
    // block the open) answers as a file that cannot be opened.
    if (!measure_read_tape()) return 0;
    TapeFile file = open_read_tape();
    if (!file.is_open()) return 0;
    const bool follows_header = header_just_read;
    header_just_read = false;
    last_transfer = Transfer::none;
    if (const auto next = follows_header ? std::nullopt : next_record_start(file)) {
        // The record's header is read too, for its patch list, but not given to the machine.
        if (*next == read_tape_size) return end_of_tape();
        file.seek(*next);
        file.read(tape_buffer.data(), mzt::HEADER_SIZE);
        read_position = *next + mzt::HEADER_SIZE;
    }
    if (read_position < read_tape_size) file.seek(read_position);
    const Block block = block_for(mode, length, address);
    if (uint64_t{read_position} + block.length > read_tape_size) return end_of_tape();
    const size_t arrived = file.read(tape_data(), block.length);
    file.close();
    if (arrived < block.length) return fail_loading();
    read_position += block.length;
    mzt::apply_patch_list(tape_buffer.data(), tape_data());
    store_in_memory(memory, tape_data(), block.length, block.address);
    block_read.assign(tape_data(), tape_data() + block.length);
    last_transfer = Transfer::read;
    if (read_position == read_tape_size) {
        read_position = 0;  // the tape rewinds itself after its last block
        notify(TAPE_AT_TOP);
    } else {
        notify(TAPE_IN_MIDDLE);
    }
    return 1;
}

int32_t DataRecorder::tape_verify(int32_t& matched, int32_t mode, uint32_t length, uint32_t address) {
    matched = 0;
    const std::optional<std::vector<uint8_t>> expected = last_transferred_block();
    if (!expected) return 0;
    const Block block = block_for(mode, length, address);
    if (block.length > expected->size()) return 1;
    for (uint32_t i = 0; i < block.length; ++i) {
        if (memory.read_memory8((block.address + i) & ADDRESS_MASK) != (*expected)[i]) return 1;
    }
    matched = 1;
    return 1;
}

std::optional<std::vector<uint8_t>> DataRecorder::last_transferred_block() const {
    if (last_transfer == Transfer::read) return block_read;
    if (last_transfer != Transfer::written || !readable_file_size(block_written.path)) return std::nullopt;
    if (block_written.as_signal) {
        if (stored_file_size(block_written.path) < block_written.end) return std::nullopt;
        return block_written.bytes;
    }
    // Read back, so that a block that did not reach the file, or no longer stands there, fails.
    TapeFile file(block_written.path, "rb");
    if (!file.is_open()) return std::nullopt;
    std::vector<uint8_t> bytes(block_written.length);
    file.seek(block_written.start);
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

void DataRecorder::forget_transfers_of(Transfer kind) {
    if (last_transfer == kind) last_transfer = Transfer::none;
}

bool DataRecorder::take_from_top() {
    const bool from_top = write_from_top == 1 && (emptying_confirmed || stored_file_size(save_tape_path) == 0);
    write_from_top = 0;
    emptying_confirmed = false;
    return from_top;
}

void DataRecorder::cut_save_tape(uint64_t length) {
    if (save_tape_is_recording()) {
        tape_signal::shorten_recording(save_tape_path, length);
    } else {
        shorten_file(save_tape_path, length);
    }
}

int32_t DataRecorder::tape_write_header(int32_t mode, uint32_t length, uint32_t address) {
    if (!save_tape_inserted) return 0;
    if (transport) transport->break_recording();
    // 128 bytes from the end of the monitor's part are cleared: the rest of the header and more.
    const auto cleared = tape_buffer.begin() + mzt::MONITOR_PART_SIZE;
    std::fill(cleared, cleared + mzt::HEADER_SIZE, 0);
    if (mode == 0) {
        std::copy_n(ram + MONITOR_HEADER_AREA, mzt::MONITOR_PART_SIZE, tape_buffer.data());
    } else {
        // Only the header's bytes go on the tape: copying the whole length (up to 64 KB) made a
        // program that writes headers in a loop run far slower than real time.
        const uint32_t count = std::min<uint32_t>(length & ADDRESS_MASK, mzt::HEADER_SIZE);
        for (uint32_t i = 0; i < count; ++i) tape_buffer[i] = ram[(address + i) & ADDRESS_MASK];
    }
    const bool from_top = take_from_top();
    header_awaiting_data.reset();
    tape_signal::RecordHeader header;
    std::copy_n(tape_buffer.begin(), header.size(), header.begin());
    const std::optional<uint64_t> start =
        save_tape_is_recording()
            ? save_tape_signal::append_header_block(save_tape_path, from_top, header, LARGEST_TAPE_SIZE)
            : write_save_tape(from_top ? "wb" : "ab", tape_buffer.data(), mzt::HEADER_SIZE);
    if (!start) return 0;
    header_awaiting_data = UnfinishedRecord{save_tape_path, *start, stored_file_size(save_tape_path),
                                            mzt::read_word(tape_buffer.data() + mzt::SIZE_OFFSET) != 0};
    notify(TAPE_WRITTEN);
    return 1;
}

int32_t DataRecorder::tape_write_data(int32_t mode, uint32_t length, uint32_t address) {
    if (!save_tape_inserted) return 0;
    if (transport) transport->break_recording();
    const Block block = block_for(mode, length, address);
    for (uint32_t i = 0; i < block.length; ++i) {
        tape_buffer[i] = static_cast<uint8_t>(memory.read_memory8((block.address + i) & ADDRESS_MASK));
    }
    const std::optional<uint64_t> record_start = unfinished_record_start();
    header_awaiting_data.reset();
    last_transfer = Transfer::none;
    const bool as_signal = save_tape_is_recording();
    const std::optional<uint64_t> start =
        as_signal ? save_tape_signal::append_data_block(save_tape_path, tape_buffer.data(), block.length,
                                                        record_start.has_value(), LARGEST_TAPE_SIZE)
                  : write_save_tape("ab", tape_buffer.data(), block.length);
    if (start) {
        block_written = WrittenBlock{save_tape_path, *start, block.length, as_signal, {}, stored_file_size(save_tape_path)};
        if (as_signal) block_written.bytes.assign(tape_buffer.begin(), tape_buffer.begin() + block.length);
        last_transfer = Transfer::written;
        return 1;
    }
    // The header just written belongs to this block; without it the tape would end in half a record.
    if (record_start) cut_save_tape(*record_start);
    return 0;
}

void DataRecorder::take_back_unfinished_record() {
    if (transport) transport->break_recording();
    const bool half_a_record = header_awaiting_data && header_awaiting_data->announces_data;
    const std::optional<uint64_t> record_start = unfinished_record_start();
    header_awaiting_data.reset();
    if (half_a_record && record_start) cut_save_tape(*record_start);
}

std::optional<uint64_t> DataRecorder::unfinished_record_start() const {
    if (!header_awaiting_data || header_awaiting_data->path != save_tape_path) return std::nullopt;
    if (stored_file_size(save_tape_path) != header_awaiting_data->end) return std::nullopt;
    return header_awaiting_data->start;
}

std::optional<uint64_t> DataRecorder::write_save_tape(const char* mode, const uint8_t* bytes, size_t count) {
    TapeFile file(save_tape_path, mode);
    if (!file.is_open()) return std::nullopt;
    const uint64_t start = file.length();
    // A program saving in a loop would otherwise grow the tape without bound, past what can be
    // inserted again; the write fails as on a full disk.
    if (start + count > LARGEST_TAPE_SIZE) return std::nullopt;
    bool written = file.write(bytes, count);
    written = file.close() && written;
    if (written) return start;
    // Closed first, so no buffered bytes land after the cut.
    shorten_file(save_tape_path, start);
    return std::nullopt;
}
