// The data recorder's operations over an arbitrary read tape, run straight on the recorder and
// through the processor (a call of the monitor routine's address, ED F0 n, ED F4 n), in an
// order and with lengths and addresses that the input's front part gives:
//   byte 0     flags: bit 0 the save tape is the read tape's own file, bit 1 the monitor ROM is
//              mapped out, bit 2 the video RAM and I/O range is mapped in
//   byte 1     the number of operations, up to 15
//   5 bytes    each operation: its kind, a length and an address (ByteReader::size)
//   the rest   the read tape
// The kind's low four bits pick the operation (Operation below, modulo its count); bits 4-5 the
// route: 0 the recorder itself, in mode bit 6; 1 a call of the monitor's routine; 2 ED F0 n;
// 3 ED F4 n; bit 7 the other instruction number for the same operation (for ED F0 the one
// without the return).
//
// What must hold whatever the input: memory changes only where the operation stores; the
// processor comes back from the call with A and F as a success or failure sets them; a verify
// right after a data read of the same block matches; the save tape only ever grows by what was
// written (a header of the right bytes, a block as memory holds it) and is emptied only when
// nothing is lost or the user agreed; the read position stays within the tape.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "host/host_state.h"
#include "tape/monitor_traps.h"

namespace fuzz {

namespace {

enum class Operation : uint8_t {
    read_header,
    read_data,
    verify,
    write_header,
    write_data,
    rewind_read,
    rewind_save_agreed,
    rewind_save_declined,
    forward_save,
    set_monitor_block,
    reinsert_read,
    unknown_call,
    count
};

enum class Route : uint8_t { recorder, monitor_routine, call_f0, call_f4 };

struct Step {
    Operation operation;
    Route route;
    int32_t mode;
    bool variant;
    uint16_t length;
    uint16_t address;
};

// What a transfer came to: not run (the routine's address held code of ours), or run with an
// outcome the checks can use, or run over its own caller, after which nothing can be told.
enum class Outcome { not_run, succeeded, failed, unknown };

struct Span {
    uint32_t address = 0;
    uint32_t length = 0;
    bool covers(uint32_t at) const { return ((at - address) & 0xFFFF) < length; }
    bool meets(Span other) const {
        return length != 0 && other.length != 0 && (covers(other.address) || other.covers(address));
    }
};

constexpr uint16_t monitor_header_area = 0x10F0;
constexpr uint16_t monitor_block_size = 0x1102;
constexpr uint16_t monitor_block_address = 0x1104;
// The caller's CALL at 0x2000, the ED instruction at 0x2100, the return address below 0xC000.
constexpr uint16_t caller = 0x2000;
constexpr uint16_t after_call = caller + 3;
constexpr uint16_t ed_routine = 0x2100;
constexpr uint16_t stack_top = 0xC000;  // below the video RAM, so plain RAM in every bank state
constexpr Span program_area{caller, 0x110};
constexpr int32_t call_budget = 1000;  // cycles: the call, the instruction and the return take 35
constexpr Span stack_area{stack_top - 2, 2};
constexpr uint8_t entry_a = 0xA8, entry_f = 0xD7;
constexpr uint8_t success_a = 0x00, success_f = 0xC4;
constexpr uint8_t failure_a = 0x01, failure_f = 0xED;

uint16_t ram_word(const MEMORY& memory, uint16_t at) {
    return static_cast<uint16_t>(memory.ram[at] | memory.ram[static_cast<uint16_t>(at + 1)] << 8);
}

bool is_transfer(Operation operation) { return operation <= Operation::write_data; }

// The instruction number after ED F0 (mode 0) or ED F4 (mode 1) for a transfer.
uint8_t call_number(Route route, Operation operation, bool variant) {
    const auto index = static_cast<uint8_t>(operation);
    // read header, read data, verify, write header, write data
    constexpr uint8_t f0[5] = {1, 2, 5, 3, 4};
    constexpr uint8_t f4[5] = {1, 2, 9, 3, 4};
    constexpr uint8_t f4_other[5] = {5, 6, 10, 7, 8};
    if (route == Route::call_f0) return static_cast<uint8_t>(f0[index] + (variant ? 5 : 0));
    return variant ? f4_other[index] : f4[index];
}

uint16_t routine_address(Operation operation) {
    constexpr uint16_t addresses[5] = {monitor_traps::READ_HEADER, monitor_traps::READ_DATA, monitor_traps::VERIFY,
                                       monitor_traps::WRITE_HEADER, monitor_traps::WRITE_DATA};
    return addresses[static_cast<uint8_t>(operation)];
}

// One processor, memory map and recorder for the whole process: the memory map carries a
// 16 MB RAM file that would cost more to build than a run. Every input starts them afresh.
class TapeBench {
public:
    TapeBench() {
        memory->reset();
        cpu.memory = memory.get();
        cpu.io = &no_ports;
        cpu.irq_controller = &no_interrupts;
    }

    void run(const uint8_t* bytes, size_t count);

private:
    void start(uint8_t flags, const uint8_t* tape, size_t tape_size);
    void finish();
    void perform(const Step& step);
    Outcome transfer(const Step& step);
    bool transfer_on_recorder(const Step& step);
    Outcome transfer_through_processor(const Step& step, Span stored);
    void prepare_program(const Step& step);
    Span block_of(const Step& step) const;
    Span stored_by(const Step& step) const;
    bool block_reads_back(Span block) const;
    void check_memory_kept(Span stored, bool through_processor);
    void check_save_tape(const Step& step, Outcome outcome, const std::vector<uint8_t>& before, Span block);

    MachineClock clock;
    std::unique_ptr<MEMORY> memory = std::make_unique<MEMORY>(clock);
    Z80 cpu{clock};
    NullDevice no_ports;
    NullDevice no_interrupts;
    DataRecorder& recorder = memory->tape;
    std::array<uint8_t, 65536> ram_before{};
    std::array<uint8_t, 65536> ram_expected{};
    uint64_t run_number = 0;
    std::string read_path;
    std::string save_path;
    bool emptying_agreed = false;
    std::optional<Span> block_just_read;
};

void TapeBench::run(const uint8_t* bytes, size_t count) {
    ByteReader input(bytes, count);
    const uint8_t flags = input.byte();
    const uint8_t steps = input.byte() % 16;
    std::vector<Step> script;
    for (uint8_t i = 0; i < steps; ++i) {
        const uint8_t kind = input.byte();
        Step step{};
        step.operation = static_cast<Operation>((kind & 0x0F) % static_cast<uint8_t>(Operation::count));
        step.route = static_cast<Route>((kind >> 4) & 3);
        step.mode = step.route == Route::call_f4 ? 1 : step.route == Route::recorder ? (kind >> 6) & 1 : 0;
        step.variant = kind & 0x80;
        step.length = input.size();
        step.address = input.size();
        script.push_back(step);
    }
    start(flags, input.rest(), input.rest_size());
    for (const Step& step : script) perform(step);
    finish();
}

void TapeBench::start(uint8_t flags, const uint8_t* tape, size_t tape_size) {
    // A new name each run, so nothing the recorder remembers of an earlier file applies.
    ++run_number;
    read_path = scratch_file("read-" + std::to_string(run_number) + ".mzt");
    save_path = (flags & 1) ? read_path : scratch_file("save-" + std::to_string(run_number) + ".mzt");
    write_scratch_file(read_path, tape, tape_size);

    memory->ram.fill(0);
    memory->bank_state = static_cast<uint8_t>(((flags & 2) ? 0 : MEMORY::BANK_MONITOR_ROM) |
                                              ((flags & 4) ? MEMORY::BANK_VRAM_IO : 0));
    memory->rebuild_pages();
    cpu.reset();
    recorder.eject_read_tape();
    recorder.eject_save_tape();
    recorder.insert_read_tape(read_path);
    recorder.insert_save_tape(save_path);
    emptying_agreed = false;
    block_just_read.reset();
}

void TapeBench::finish() {
    recorder.eject_read_tape();
    recorder.eject_save_tape();
    std::error_code ignored;
    std::filesystem::remove(read_path, ignored);
    std::filesystem::remove(save_path, ignored);
}

void TapeBench::perform(const Step& step) {
    const std::optional<Span> read_before = block_just_read;
    block_just_read.reset();
    switch (step.operation) {
    case Operation::rewind_read: recorder.rewind_read_tape(); break;
    case Operation::rewind_save_agreed:
    case Operation::rewind_save_declined: {
        // As the Save menu does it: a tape that holds data is rewound only once the user agrees.
        const bool agreed = step.operation == Operation::rewind_save_agreed;
        const bool holds_data = !read_scratch_file(save_path).empty();
        if (!recorder.save_tape_holds_data() || agreed) {
            recorder.rewind_save_tape();
            emptying_agreed = holds_data;
        }
        break;
    }
    case Operation::forward_save:
        recorder.forward_save_tape();
        emptying_agreed = false;
        break;
    case Operation::set_monitor_block:
        memory->ram[monitor_block_size] = static_cast<uint8_t>(step.length);
        memory->ram[monitor_block_size + 1] = static_cast<uint8_t>(step.length >> 8);
        memory->ram[monitor_block_address] = static_cast<uint8_t>(step.address);
        memory->ram[monitor_block_address + 1] = static_cast<uint8_t>(step.address >> 8);
        break;
    case Operation::reinsert_read:
        recorder.eject_read_tape();
        recorder.insert_read_tape(read_path);
        break;
    case Operation::unknown_call: {
        // ED F0 n and ED F4 n with a number that calls nothing: no operation, no return.
        Step nothing = step;
        nothing.route = (step.length & 1) ? Route::call_f4 : Route::call_f0;
        prepare_program(nothing);
        const std::vector<uint8_t> save_before = read_scratch_file(save_path);
        const uint8_t number = (step.length >> 1) % 2 ? 0 : static_cast<uint8_t>(11 + (step.address % 245));
        memory->ram[ed_routine + 2] = number;
        cpu.execute_until(call_budget, after_call, after_call);
        check(cpu.pc == after_call && cpu.reg(Z80::REG_A) == entry_a && cpu.reg(Z80::REG_F) == entry_f,
              "ED F0/F4 with a number that calls nothing only runs on");
        check(read_scratch_file(save_path) == save_before, "ED F0/F4 with a number that calls nothing writes nothing");
        break;
    }
    default: {
        const Span block = block_of(step);
        const std::vector<uint8_t> save_before = read_scratch_file(save_path);
        const Outcome outcome = transfer(step);
        if (outcome == Outcome::unknown) break;
        if (step.operation == Operation::read_data && outcome == Outcome::succeeded && block_reads_back(block)) {
            block_just_read = block;
        }
        if (step.operation == Operation::verify && outcome != Outcome::not_run && read_before &&
            read_before->address == block.address && read_before->length == block.length) {
            check(outcome == Outcome::succeeded, "a verify right after a data read of the same block matches");
        }
        check_save_tape(step, outcome, save_before, block);
        if (step.operation == Operation::write_header && outcome != Outcome::not_run) emptying_agreed = false;
        break;
    }
    }
    if (recorder.read_tape_inserted) {
        check(recorder.read_position == 0 || recorder.read_position <= recorder.read_tape_size,
              "the read position stays within the tape");
    }
}

Outcome TapeBench::transfer(const Step& step) {
    const Span stored = stored_by(step);
    if (step.route == Route::recorder) {
        ram_before = memory->ram;
        const bool succeeded = transfer_on_recorder(step);
        check_memory_kept(stored, false);
        return succeeded ? Outcome::succeeded : Outcome::failed;
    }
    const Outcome outcome = transfer_through_processor(step, stored);
    if (outcome != Outcome::unknown) check_memory_kept(stored, true);
    return outcome;
}

bool TapeBench::transfer_on_recorder(const Step& step) {
    switch (step.operation) {
    case Operation::read_header: return recorder.tape_read_header(step.mode, step.length, step.address) != 0;
    case Operation::read_data: return recorder.tape_read_data(step.mode, step.length, step.address) != 0;
    case Operation::write_header: return recorder.tape_write_header(step.mode, step.length, step.address) != 0;
    case Operation::write_data: return recorder.tape_write_data(step.mode, step.length, step.address) != 0;
    default: {
        int32_t matched = 0;
        return recorder.tape_verify(matched, step.mode, step.length, step.address) != 0 && matched != 0;
    }
    }
}

// The caller: CALL to the routine, which is the monitor's (trapped while the ROM is mapped) or
// ours at 0x2100: ED F0 n or ED F4 n, then a RET for the forms that do not return themselves.
void TapeBench::prepare_program(const Step& step) {
    const uint16_t target = step.route == Route::monitor_routine ? routine_address(step.operation) : ed_routine;
    const uint8_t call[] = {0xCD, static_cast<uint8_t>(target), static_cast<uint8_t>(target >> 8)};
    std::copy(std::begin(call), std::end(call), memory->ram.begin() + caller);
    if (step.route == Route::monitor_routine) {
        // With RAM over the ROM, the routine's address holds a RET of ours and nothing is trapped.
        memory->ram[target] = 0xC9;
    } else {
        const uint8_t number = is_transfer(step.operation) ? call_number(step.route, step.operation, step.variant) : 0;
        const uint8_t routine[] = {0xED, static_cast<uint8_t>(step.route == Route::call_f4 ? 0xF4 : 0xF0), number, 0xC9};
        std::copy(std::begin(routine), std::end(routine), memory->ram.begin() + ed_routine);
    }
    cpu.pc = caller;
    cpu.sp = stack_top;
    cpu.set_bc(step.length);
    cpu.set_hl(step.address);
    cpu.set_reg(Z80::REG_A, entry_a);
    cpu.set_reg(Z80::REG_F, entry_f);
    cpu.cycles_left = 0;
    // A video RAM access left over would hold the processor until the line's blank.
    memory->vram_access_flag = 0;
}

Outcome TapeBench::transfer_through_processor(const Step& step, Span stored) {
    prepare_program(step);
    ram_before = memory->ram;
    const bool trapped = step.route != Route::monitor_routine || (memory->bank_state & MEMORY::BANK_MONITOR_ROM);
    cpu.execute_until(call_budget, after_call, after_call);
    // A block stored over the caller or its return address sends the processor anywhere.
    if (stored.meets(program_area) || stored.meets(stack_area)) return Outcome::unknown;
    const uint8_t a = cpu.reg(Z80::REG_A);
    const uint8_t f = cpu.reg(Z80::REG_F);
    check(cpu.pc == after_call && cpu.sp == stack_top, "a tape call returns to its caller");
    if (!trapped) {
        check(a == entry_a && f == entry_f, "with RAM over the ROM the routine's address runs as code");
        return Outcome::not_run;
    }
    check((a == success_a && f == success_f) || (a == failure_a && f == failure_f),
          "a tape call ends with A and F of a success or a failure");
    return a == success_a ? Outcome::succeeded : Outcome::failed;
}

// The block a data operation works on: for mode 0 the monitor's size and address in RAM.
Span TapeBench::block_of(const Step& step) const {
    if (step.mode == 0) return {ram_word(*memory, monitor_block_address), ram_word(*memory, monitor_block_size)};
    return {step.address, step.length};
}

Span TapeBench::stored_by(const Step& step) const {
    if (step.operation == Operation::read_header) {
        return step.mode == 0 ? Span{monitor_header_area, 32} : Span{step.address, step.length};
    }
    if (step.operation == Operation::read_data) return block_of(step);
    return {};
}

// Whether what a block stored reads back the same: not under the ROM, not in the I/O range,
// and clear of the caller and its stack, which the next call writes again.
bool TapeBench::block_reads_back(Span block) const {
    if ((memory->bank_state & MEMORY::BANK_MONITOR_ROM) && block.meets({0x0000, 0x1000})) return false;
    if ((memory->bank_state & MEMORY::BANK_VRAM_IO) && block.meets({0xE000, 0x2000})) return false;
    return !block.meets(program_area) && !block.meets(stack_area);
}

// Memory as it was, with the stored span (and the processor's stack slot) taken from memory as
// it is now, must be memory as it is now.
void TapeBench::check_memory_kept(Span stored, bool through_processor) {
    ram_expected = ram_before;
    const auto take_now = [this](Span span) {
        for (uint32_t i = 0; i < span.length; ++i) {
            const uint32_t at = (span.address + i) & 0xFFFF;
            ram_expected[at] = memory->ram[at];
        }
    };
    take_now(stored);
    if (through_processor) take_now(stack_area);
    check(ram_expected == memory->ram, "a tape operation changes memory only where it stores");
}

void TapeBench::check_save_tape(const Step& step, Outcome outcome, const std::vector<uint8_t>& before, Span block) {
    const std::vector<uint8_t> after = read_scratch_file(save_path);
    const bool writes = step.operation == Operation::write_header || step.operation == Operation::write_data;
    if (!writes || outcome != Outcome::succeeded) {
        // A failed data write takes back the header that waited for it, and nothing else.
        const bool kept = after == before;
        const bool header_taken_back = writes && after.size() + 128 == before.size() &&
                                       std::equal(after.begin(), after.end(), before.begin());
        check(kept || header_taken_back, "the save tape changes only by what is written");
        return;
    }
    const bool appended = after.size() >= before.size() && std::equal(before.begin(), before.end(), after.begin());
    if (step.operation == Operation::write_data) {
        check(appended && after.size() == before.size() + block.length, "a data write appends its block whole");
        const bool io_range = (memory->bank_state & MEMORY::BANK_VRAM_IO) && block.meets({0xE000, 0x2000});
        if (io_range) return;
        for (uint32_t i = 0; i < block.length; ++i) {
            check(after[before.size() + i] == memory->read_memory8((block.address + i) & 0xFFFF),
                  "a data write saves memory as the processor sees it");
        }
        return;
    }
    const bool started_anew = after.size() == 128 && (before.empty() || emptying_agreed);
    check((appended && after.size() == before.size() + 128) || started_anew,
          "a header write appends 128 bytes, or starts the tape anew only when nothing is lost");
    const uint8_t* header = after.data() + after.size() - 128;
    const uint32_t from_memory = step.mode == 0 ? 32 : std::min<uint32_t>(step.length, 128);
    const uint32_t source = step.mode == 0 ? monitor_header_area : step.address;
    for (uint32_t i = 0; i < from_memory; ++i) {
        check(header[i] == ram_before[(source + i) & 0xFFFF], "a header write saves the header from memory");
    }
    for (uint32_t i = std::max<uint32_t>(from_memory, 32); i < 128; ++i) {
        check(header[i] == 0, "a header's bytes past what memory gave are zero");
    }
}

}  // namespace

int run_tape_input(const uint8_t* bytes, size_t count) {
    static TapeBench bench;
    bench.run(bytes, count);
    return 0;
}

}  // namespace fuzz
