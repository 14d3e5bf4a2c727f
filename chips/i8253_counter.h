// One counter of the 8253 as its data sheet describes it: control word, count, counter-latch
// command, reads, the gate input and the output line of modes 0-5, binary or BCD. The counter is
// worked out from the times of its accesses, never clock by clock.
//
// Times are in ticks of the counter's clock: tick n runs from clock edge n to edge n + 1. An
// access at tick n comes after edge n; a count it loads enters the counter at edge n + 1, and
// every later edge counts. An access dated before the previous one is taken at the previous
// one's tick.
#pragma once

#include <cstdint>
#include <limits>

class I8253Counter;

// What an access needs from its surroundings, asked for only when it needs it.
class CounterAccess {
public:
    // The tick of the access.
    virtual int64_t tick() = 0;
    // The access is about to change the course of the output; `counter` still runs the old one.
    // Always asked after tick(), for the same access.
    virtual void course_changing(const I8253Counter& counter) = 0;

protected:
    ~CounterAccess() = default;
};

class I8253Counter {
public:
    // Bits 0-5 of a control word that selects this counter: the read/load order in bits 4-5
    // (never 0: that is the counter-latch command), the mode in bits 1-3, BCD in bit 0.
    void write_control(uint8_t control, CounterAccess& access);
    // The counter-latch command: the next read (or pair of reads) gives the count at this tick.
    void latch(CounterAccess& access);
    void write(uint8_t value, CounterAccess& access);
    uint8_t read(CounterAccess& access);
    void set_gate(bool high, CounterAccess& access);
    bool gate() const { return gate_input; }

    // The output line during tick `tick`, which must not come before the last access.
    bool output(int64_t tick) const;
    // The level of the output at `time` (in ticks, not before the last access), and the tick
    // until which it keeps it at least (NEVER: for good).
    int64_t level_until(double time, bool& level) const;
    // How long the output is high within [from, to), in ticks; both may fall inside a tick, and
    // from must not come before the last access. Asked for consecutive stretches, it walks on
    // from where the last one ended.
    double high_time(double from, double to) const;

    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();

    // The counter as a debugger shows it at `tick`, read without touching it.
    struct View {
        uint8_t mode;
        bool bcd;
        uint8_t access_order;  // 1 low byte only, 2 high byte only, 3 low then high
        bool loaded;           // a whole count written since the control word
        uint16_t count_register;
        uint16_t count;        // counting now
        bool latched;
        uint16_t latched_count;
        bool gate;
        bool output;
    };
    View view(int64_t tick) const;

    // Everything the counter keeps, its cached walk included, so that a restored counter runs
    // on bit for bit as the saved one would.
    template <class Archive>
    void state(Archive& archive);

private:
    enum class Run : uint8_t { held, one_shot, periodic };

    // What the counter does from the last access (`since`) until the next one. Before `start`
    // the output is `out_before` and the count `held`; from `start` on `run` says what happens.
    struct Course {
        int64_t since = 0;
        int64_t start = NEVER;
        bool out_before = true;
        uint16_t held = 0;  // the count register's bits
        Run run = Run::held;
        // one_shot: the edges still to come until the count reaches 0, as it stood at start; it
        // falls by one per edge while counting.
        int64_t remaining = 0;
        bool counting = false;
        // periodic: `count` from `start`, and from `switch_at` on `next_count` with cycles that
        // begin at `next_origin`.
        int64_t count = 1;
        int64_t switch_at = NEVER;
        int64_t next_count = 1;
        int64_t next_origin = 0;
        bool switch_after_high = false;  // mode 3: the half that ends at switch_at is high
    };

    // Where high_time got to: the output keeps `level` from `tick` until `run_end`, and was
    // high for `high` ticks from `since` to `tick`.
    struct Walk {
        int64_t tick = 0;
        int64_t high = 0;
        int64_t run_end = NEVER;
        bool level = true;
    };

    int64_t tick_of(CounterAccess& access) const;
    int64_t modulus() const { return bcd ? 10000 : 65536; }
    int64_t programmed_count() const;  // 1 to modulus()
    uint16_t count_bits(int64_t value) const;
    uint16_t count_at(int64_t tick) const;
    int64_t remaining_at(int64_t tick) const;
    struct CyclePoint {
        int64_t count;
        int64_t position;  // ticks into the cycle
    };
    CyclePoint cycle_at(int64_t tick) const;  // modes 2 and 3, from start on
    bool periodic_output(int64_t tick) const;
    int64_t high_ticks(int64_t to) const;  // whole ticks high within [since, to)
    double high_until(double time) const;
    int64_t run_end_after(int64_t tick) const;
    void walk_to(int64_t tick) const;
    void walk_on() const;

    int64_t change(CounterAccess& access);
    void begin(int64_t tick);
    void hold(int64_t tick, bool out);
    void load_one_shot(int64_t tick, bool counting, bool out_before);
    void load_periodic(int64_t tick);
    void take_new_period(CounterAccess& access);
    void gate_changed(int64_t tick);
    void settle();

    uint8_t mode = 3;
    uint8_t access_order = 3;  // 1 low byte only, 2 high byte only, 3 low then high
    bool bcd = false;
    bool write_high_next = false;
    bool read_high_next = false;
    bool latched = false;
    bool gate_input = false;
    bool count_written = false;  // a whole count since the control word
    uint8_t low_byte = 0;
    uint16_t count_register = 0;
    uint16_t latched_count = 0;
    Course course;
    mutable Walk walk;
};
