#include "chips/i8253_counter.h"

#include "device/state_archive.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint8_t ACCESS_LOW = 1;
constexpr uint8_t ACCESS_HIGH = 2;
constexpr uint8_t ACCESS_WORD = 3;

// Four BCD digits; a nibble above 9 counts with its own value, as a decade counter would take it.
int64_t from_bcd(uint16_t bits) {
    return (bits & 0xF) + 10 * ((bits >> 4) & 0xF) + 100 * ((bits >> 8) & 0xF) + 1000 * (bits >> 12);
}

uint16_t to_bcd(int64_t value) {
    uint16_t bits = 0;
    for (int shift = 0; shift < 16; shift += 4, value /= 10) bits = static_cast<uint16_t>(bits | (value % 10) << shift);
    return bits;
}

// Mode 3 stays high for the longer half of an odd count; mode 2 is low for the last clock only.
int64_t high_per_cycle(uint8_t mode, int64_t count) { return mode == 3 ? (count + 1) / 2 : count - 1; }

// Whole cycles and the part of one in `elapsed` ticks (not negative); in 32 bits while they
// last, which is much quicker than a 64-bit division.
struct Cycles {
    int64_t whole;
    int64_t part;
};
Cycles cycles_in(int64_t elapsed, int64_t count) {
    if (elapsed <= UINT32_MAX) {
        const uint32_t ticks = static_cast<uint32_t>(elapsed);
        const uint32_t length = static_cast<uint32_t>(count);
        return {ticks / length, ticks % length};
    }
    return {elapsed / count, elapsed % count};
}

// Ticks high within [origin, to) of a mode 2 or 3 cycle that begins at origin.
int64_t cycle_high_ticks(uint8_t mode, int64_t origin, int64_t count, int64_t to) {
    const Cycles cycles = cycles_in(to - origin, count);
    const int64_t high = high_per_cycle(mode, count);
    return cycles.whole * high + std::min(cycles.part, high);
}

// Where a run of a cycle ends: at the end of the half (mode 3) or part (mode 2) that
// `position` lies in, or never for a count whose output does not change.
int64_t end_of_part(uint8_t mode, int64_t tick, int64_t count, int64_t position) {
    const int64_t high = high_per_cycle(mode, count);
    if (high == 0 || high == count) return std::numeric_limits<int64_t>::max();
    return tick + (position < high ? high - position : count - position);
}

}  // namespace

// A debugger's time may fall a little before the last access (it is kept in whole
// microseconds while the processor stands), which counts as the access's own tick.
I8253Counter::View I8253Counter::view(int64_t tick) const {
    tick = std::max(tick, course.since);
    return {mode, bcd, access_order, count_written, count_register, count_at(tick), latched, latched_count,
            gate_input, output(tick)};
}

int64_t I8253Counter::programmed_count() const {
    const int64_t value = bcd ? from_bcd(count_register) % 10000 : count_register;
    return value == 0 ? modulus() : value;
}

uint16_t I8253Counter::count_bits(int64_t value) const {
    const int64_t wrapped = (value % modulus() + modulus()) % modulus();
    return bcd ? to_bcd(wrapped) : static_cast<uint16_t>(wrapped);
}

int64_t I8253Counter::remaining_at(int64_t tick) const {
    if (!course.counting || tick < course.start) return course.remaining;
    return course.remaining - (tick - course.start);
}

uint16_t I8253Counter::count_at(int64_t tick) const {
    if (tick < course.start) return course.held;
    if (course.run == Run::one_shot) return count_bits(remaining_at(tick));
    const auto [count, position] = cycle_at(tick);
    if (mode == 2) return count_bits(count - position);
    // Mode 3 counts down by two from the even part of the count in each half.
    const int64_t high = (count + 1) / 2;
    const int64_t into_half = position < high ? position : position - high;
    return count_bits(count - (count & 1) - 2 * into_half);
}

I8253Counter::CyclePoint I8253Counter::cycle_at(int64_t tick) const {
    const bool switched = tick >= course.switch_at;
    const int64_t count = switched ? course.next_count : course.count;
    return {count, cycles_in(tick - (switched ? course.next_origin : course.start), count).part};
}

bool I8253Counter::periodic_output(int64_t tick) const {
    const auto [count, position] = cycle_at(tick);
    return position < high_per_cycle(mode, count);
}

bool I8253Counter::output(int64_t tick) const {
    if (tick < course.start) return course.out_before;
    if (course.run == Run::periodic) return periodic_output(tick);
    const int64_t remaining = remaining_at(tick);
    if (mode == 0 || mode == 1) return remaining <= 0;
    return !(course.counting && remaining == 0);
}

int64_t I8253Counter::high_ticks(int64_t to) const {
    int64_t from = course.since;
    if (to <= course.start) return course.out_before ? to - from : 0;
    int64_t high = 0;
    if (from < course.start) {
        if (course.out_before) high = course.start - from;
        from = course.start;
    }
    if (course.run == Run::periodic) {
        const int64_t first_end = std::min(to, course.switch_at);
        if (from < first_end) {
            high += cycle_high_ticks(mode, course.start, course.count, first_end) -
                    cycle_high_ticks(mode, course.start, course.count, from);
        }
        if (to > course.switch_at) {
            const int64_t second_from = std::max(from, course.switch_at);
            high += cycle_high_ticks(mode, course.next_origin, course.next_count, to) -
                    cycle_high_ticks(mode, course.next_origin, course.next_count, second_from);
        }
        return high;
    }
    if (!course.counting) return high + (output(from) ? to - from : 0);
    const int64_t terminal = course.start + course.remaining;
    if (mode == 0 || mode == 1) return high + std::max<int64_t>(0, to - std::max(terminal, from));
    return high + (to - from) - (from <= terminal && terminal < to ? 1 : 0);
}

// A walk that has passed the point is set down on it afresh, as is one that would have to take
// more than a few steps to get there (a fast pulse train).
void I8253Counter::walk_to(int64_t tick) const {
    constexpr int MAX_STEPS = 8;
    for (int steps = 0; tick >= walk.run_end && steps < MAX_STEPS; ++steps) walk_on();
    if (tick < walk.tick || tick >= walk.run_end) walk = {tick, high_ticks(tick), run_end_after(tick), output(tick)};
}

// Takes the walk to the end of its run. In modes 2 and 3 every run ends where a half of a cycle
// begins, so the next one follows from the count alone.
void I8253Counter::walk_on() const {
    if (walk.level) walk.high += walk.run_end - walk.tick;
    const int64_t tick = walk.run_end;
    walk.tick = tick;
    if (course.run != Run::periodic || tick < course.start) {
        walk.level = output(tick);
        walk.run_end = run_end_after(tick);
        return;
    }
    const bool switched = tick >= course.switch_at;
    const int64_t count = switched ? course.next_count : course.count;
    const int64_t high = high_per_cycle(mode, count);
    if (tick == course.start) {
        walk.level = high > 0;
    } else if (tick == course.switch_at) {
        walk.level = tick - course.next_origin < high;
    } else {
        walk.level = !walk.level;
    }
    int64_t end = NEVER;
    if (high > 0 && high < count) end = tick + (walk.level ? high : count - high);
    walk.run_end = switched ? end : std::min(end, course.switch_at);
}

int64_t I8253Counter::level_until(double time, bool& level) const {
    walk_to(std::max(static_cast<int64_t>(time), course.since));
    level = walk.level;
    return walk.run_end;
}

double I8253Counter::high_until(double time) const {
    const int64_t tick = static_cast<int64_t>(time);  // times are not negative
    walk_to(tick);
    return static_cast<double>(walk.high) + (walk.level ? time - static_cast<double>(walk.tick) : 0.0);
}

double I8253Counter::high_time(double from, double to) const {
    from = std::max(from, static_cast<double>(course.since));
    if (to <= from) return 0;
    // Most stretches lie within the run the walk is on.
    if (from >= static_cast<double>(walk.tick) && to <= static_cast<double>(walk.run_end)) return walk.level ? to - from : 0;
    const double before = high_until(from);
    return high_until(to) - before;
}

// The first tick after `tick` at which the output may change (it may also stay as it is).
int64_t I8253Counter::run_end_after(int64_t tick) const {
    if (tick < course.start) return course.start;
    if (course.run == Run::periodic) {
        const auto [count, position] = cycle_at(tick);
        return std::min(end_of_part(mode, tick, count, position), course.switch_at > tick ? course.switch_at : NEVER);
    }
    if (!course.counting) return NEVER;
    const int64_t terminal = course.start + course.remaining;
    if (tick < terminal) return terminal;
    return (mode == 4 || mode == 5) && tick == terminal ? terminal + 1 : NEVER;
}

void I8253Counter::settle() {
    const int64_t since = course.since;
    if (course.run != Run::periodic || since < course.start) {
        walk = {since, 0, run_end_after(since), output(since)};
        return;
    }
    // One division for both the level and the end of its run.
    const auto [count, position] = cycle_at(since);
    const int64_t end = end_of_part(mode, since, count, position);
    walk = {since, 0, std::min(end, course.switch_at > since ? course.switch_at : NEVER),
            position < high_per_cycle(mode, count)};
}

int64_t I8253Counter::tick_of(CounterAccess& access) const {
    const int64_t tick = access.tick();
    return tick < course.since ? course.since : tick;
}

int64_t I8253Counter::change(CounterAccess& access) {
    const int64_t tick = tick_of(access);
    access.course_changing(*this);
    return tick;
}

// The course from `tick` on, with a new period that has already begun taken as the present one.
void I8253Counter::begin(int64_t tick) {
    course.since = tick;
    if (course.run == Run::periodic && tick >= course.switch_at) {
        course.start = course.next_origin;
        course.count = course.next_count;
        course.switch_at = NEVER;
    }
}

void I8253Counter::hold(int64_t tick, bool out) {
    Course held;
    held.since = tick;
    held.held = count_at(tick);
    held.out_before = out;
    course = held;
    settle();
}

void I8253Counter::load_one_shot(int64_t tick, bool counting, bool out_before) {
    Course loaded;
    loaded.since = tick;
    loaded.start = tick + 1;
    loaded.held = count_at(tick);
    loaded.out_before = out_before;
    loaded.run = Run::one_shot;
    loaded.remaining = programmed_count();
    loaded.counting = counting;
    course = loaded;
    settle();
}

void I8253Counter::load_periodic(int64_t tick) {
    Course loaded;
    loaded.since = tick;
    loaded.start = tick + 1;
    loaded.held = count_at(tick);
    loaded.out_before = true;
    loaded.run = Run::periodic;
    loaded.count = programmed_count();
    course = loaded;
    settle();
}

// Modes 2 and 3: a new count takes over at the end of the present cycle (mode 2) or half-cycle
// (mode 3). Mode 3 then goes on with the half that follows: after a high half, the new count's
// low half. The same count again changes nothing.
void I8253Counter::take_new_period(CounterAccess& access) {
    const int64_t next = programmed_count();
    if (next == (course.switch_at == NEVER ? course.count : course.next_count)) return;
    const int64_t tick = change(access);
    if (tick < course.start) {
        begin(tick);
        course.count = next;  // the first count has not been loaded yet
        settle();
        return;
    }
    // The walk's run is the half (mode 3) or part (mode 2) of the cycle that `tick` lies in, so
    // the cycle's end follows without a division.
    walk_to(tick);
    begin(tick);
    if (course.switch_at == NEVER) {
        if (walk.run_end == NEVER) {
            // A count of 1: the output never changes, and the new count takes over at once.
            course.switch_at = tick + 1;
            course.switch_after_high = mode == 3;
        } else {
            course.switch_after_high = mode == 3 && walk.level;
            course.switch_at = walk.run_end + (mode == 2 && walk.level ? 1 : 0);
        }
    }
    course.next_count = next;
    course.next_origin = course.switch_after_high ? course.switch_at - (next + 1) / 2 : course.switch_at;
    walk = {tick, 0, std::min(walk.run_end, course.switch_at), walk.level};
}

void I8253Counter::write_control(uint8_t control, CounterAccess& access) {
    const int64_t tick = change(access);
    const uint16_t count_now = count_at(tick);
    access_order = (control >> 4) & 3;
    mode = (control >> 1) & 7;
    if (mode >= 6) mode = static_cast<uint8_t>(mode - 4);  // 6 and 7 are modes 2 and 3
    bcd = control & 1;
    write_high_next = false;
    read_high_next = false;
    latched = false;
    count_written = false;
    Course held;
    held.since = tick;
    held.held = count_now;
    held.out_before = mode != 0;
    course = held;
    settle();
}

void I8253Counter::latch(CounterAccess& access) {
    if (latched) return;  // a second latch before the count is read is ignored
    latched_count = count_at(tick_of(access));
    latched = true;
}

void I8253Counter::write(uint8_t value, CounterAccess& access) {
    if (access_order == ACCESS_WORD && !write_high_next) {
        low_byte = value;
        write_high_next = true;
        if (mode == 0) hold(change(access), false);  // the first byte stops mode 0, output low
        return;
    }
    if (access_order == ACCESS_LOW) {
        count_register = value;
    } else if (access_order == ACCESS_HIGH) {
        count_register = static_cast<uint16_t>(value << 8);
    } else {
        count_register = static_cast<uint16_t>(value << 8 | low_byte);
        write_high_next = false;
    }
    count_written = true;
    switch (mode) {
    case 0: load_one_shot(change(access), gate_input, false); break;
    case 4: {
        const int64_t tick = change(access);
        load_one_shot(tick, gate_input, output(tick));
        break;
    }
    case 2:
    case 3:
        // With the gate low the count is loaded at the next clock and held there, the output
        // kept high, until the gate's rising edge starts the cycles.
        if (!gate_input) {
            load_one_shot(change(access), false, true);
            break;
        }
        if (course.run == Run::periodic) {
            take_new_period(access);
        } else {
            load_periodic(change(access));
        }
        break;
    default: break;  // modes 1 and 5 take the count at the next trigger
    }
}

uint8_t I8253Counter::read(CounterAccess& access) {
    const uint16_t value = latched ? latched_count : count_at(tick_of(access));
    bool high = access_order == ACCESS_HIGH;
    if (access_order == ACCESS_WORD) {
        high = read_high_next;
        read_high_next = !read_high_next;
    }
    if (latched && (access_order != ACCESS_WORD || high)) latched = false;
    return static_cast<uint8_t>(high ? value >> 8 : value & 0xFF);
}

void I8253Counter::set_gate(bool high, CounterAccess& access) {
    if (high == gate_input) return;
    const int64_t tick = change(access);
    gate_input = high;
    begin(tick);
    gate_changed(tick);
    settle();
}

void I8253Counter::gate_changed(int64_t tick) {
    const bool rising = gate_input;
    switch (mode) {
    case 0:
    case 4:
        // The gate only holds and releases the count.
        if (course.run != Run::one_shot) return;
        if (tick >= course.start) {
            course.remaining = remaining_at(tick);
            course.start = tick;
        }
        course.counting = rising;
        return;
    case 2:
    case 3:
        // Low holds the count and forces the output high; the rising edge starts a new cycle.
        if (!rising) {
            hold(tick, true);
        } else if (count_written) {
            load_periodic(tick);
        }
        return;
    default:
        // Modes 1 and 5: the rising edge (re)starts the count; the level does nothing.
        if (rising && count_written) load_one_shot(tick, true, output(tick));
        return;
    }
}

template <class Archive>
void I8253Counter::state(Archive& a) {
    a.field(mode);
    a.field(access_order);
    a.field(bcd);
    a.field(write_high_next);
    a.field(read_high_next);
    a.field(latched);
    a.field(gate_input);
    a.field(count_written);
    a.field(low_byte);
    a.field(count_register);
    a.field(latched_count);
    a.field(course.since);
    a.field(course.start);
    a.field(course.out_before);
    a.field(course.held);
    a.field(course.run);
    a.field(course.remaining);
    a.field(course.counting);
    a.field(course.count);
    a.field(course.switch_at);
    a.field(course.next_count);
    a.field(course.next_origin);
    a.field(course.switch_after_high);
    a.field(walk.tick);
    a.field(walk.high);
    a.field(walk.run_end);
    a.field(walk.level);
    // What the arithmetic divides by and switches on.
    a.check(mode <= 5 && access_order >= 1 && access_order <= 3 && course.count >= 1 && course.next_count >= 1 &&
            static_cast<uint8_t>(course.run) <= static_cast<uint8_t>(Run::periodic));
}

template void I8253Counter::state(StateSaver&);
template void I8253Counter::state(StateLoader&);
