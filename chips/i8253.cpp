#include "chips/i8253.h"

#include <algorithm>
#include <limits>

#include "device/state_archive.h"
#include "sound/sound_stream.h"

namespace {

constexpr uint32_t PORT_CONTROL = 3;
constexpr uint32_t PORT_C_TIMER_ENABLE = 0x04;
// Counter 0 is clocked at a quarter of 3,579,545 Hz whatever the processor's clock setting: 4 s
// are exactly 3,579,545 ticks.
constexpr int64_t CLOCK_PERIOD_NS = 4'000'000'000;
constexpr int64_t CLOCK_PERIOD_TICKS = 3'579'545;
constexpr double TICKS_PER_NS = static_cast<double>(CLOCK_PERIOD_TICKS) / static_cast<double>(CLOCK_PERIOD_NS);
constexpr double NS_PER_TICK = static_cast<double>(CLOCK_PERIOD_NS) / static_cast<double>(CLOCK_PERIOD_TICKS);

// A counter loaded with 1 runs as if loaded with 2.
double effective_start(uint32_t reload) { return reload == 1 ? 2.0 : static_cast<double>(reload); }

// An access of the processor to counter 0, at the present emulated time. Before the access
// changes counter 0's course, the sound is brought up to it with the line as it was.
class ProcessorAccess final : public CounterAccess {
public:
    ProcessorAccess(const I8253& timer, bool tell_sound) : speaker(timer), tell(tell_sound) {}
    int64_t tick() override {
        now_ns = speaker.clock.now_ns();
        return I8253::counter0_tick_at(now_ns);
    }
    // Always after tick(). With the gate low the speaker is off before and after alike.
    void course_changing(const I8253Counter& counter) override {
        if (tell && speaker.sound && counter.gate()) speaker.sound->generate_to_now(speaker, now_ns);
    }

private:
    const I8253& speaker;
    bool tell;
    int64_t now_ns = 0;
};

}  // namespace

int64_t I8253::counter0_tick_at(int64_t ns) {
    ns = std::max<int64_t>(ns, 0);
    const int64_t periods = ns / CLOCK_PERIOD_NS;
    // Whole 4 s periods are split off first because ns times 3,579,545 would overflow 64 bits
    // after about 43 minutes. For 6 s this gives 3,579,545 + 1,789,772 = 5,369,317 ticks, rounded
    // down.
    return periods * CLOCK_PERIOD_TICKS + (ns - periods * CLOCK_PERIOD_NS) * CLOCK_PERIOD_TICKS / CLOCK_PERIOD_NS;
}

double I8253::drive(double from_ns, double to_ns) const {
    if (!counter0.gate() || to_ns <= from_ns) return 0;
    const double from = from_ns * TICKS_PER_NS;
    const double to = to_ns * TICKS_PER_NS;
    // High time counts as +1 and low time as -1, so the result is high minus low: 7 ticks high out
    // of 10 give 2 * 7 - 10 = 4 ticks, then converted to nanoseconds.
    return (2 * counter0.high_time(from, to) - (to - from)) * NS_PER_TICK;
}

SpeakerLine::Steady I8253::steady_from(double ns) const {
    constexpr double FOR_GOOD = std::numeric_limits<double>::infinity();
    if (!counter0.gate()) return {0.0, FOR_GOOD};
    bool high = false;
    const int64_t end = counter0.level_until(ns * TICKS_PER_NS, high);
    return {high ? 1.0 : -1.0, end == I8253Counter::NEVER ? FOR_GOOD : static_cast<double>(end) * NS_PER_TICK};
}

// The E008 write has brought the sound up to now already.
void I8253::write_speaker_gate(bool on) {
    ProcessorAccess access(*this, false);
    counter0.set_gate(on, access);
}

void I8253::write_port8(uint32_t port, uint32_t value) {
    const uint8_t v = static_cast<uint8_t>(value);
    port &= 3;
    if (port == PORT_CONTROL) {
        write_control(v);
    } else if (port == 0) {
        ProcessorAccess access(*this, true);
        counter0.write(v, access);
    } else {
        write_cascade_counter(port, v);
    }
}

void I8253::write_cascade_counter(uint32_t port, uint8_t v) {
    const size_t index = port - 1;
    uint32_t& reload = port == 1 ? reload1 : reload2;
    double& counter = port == 1 ? counter1 : counter2;
    // The first byte takes effect at once as a count of its own; the second completes the word and
    // restarts the counter. Writing 0x34 and then 0x12 gives 0x34 first and 0x1234 afterwards.
    if (!write_toggle[index]) {
        low_byte[index] = v;
        reload = v;
        counter = v;
        write_toggle[index] = 1;
        access_pending = 1;
    } else {
        reload = static_cast<uint32_t>(v) * 256 + low_byte[index];
        write_toggle[index] = 0;
        counter = effective_start(reload);
        access_pending = 0;
    }
}

void I8253::write_control(uint8_t v) {
    const uint32_t selected = v >> 6;
    const bool latch_command = (v & 0x30) == 0;
    if (selected == 0) {
        ProcessorAccess access(*this, true);
        if (latch_command) {
            counter0.latch(access);
        } else {
            counter0.write_control(v & 0x3F, access);
        }
    } else if (selected < 3 && latch_command && !latched[selected - 1]) {
        // A latch command is ignored while an earlier latched count still waits for its high byte
        // to be read.
        latched[selected - 1] = true;
        latched_value[selected - 1] = cascade_value(selected);
    }
    // Counters 1 and 2 start their two-byte writes afresh at every control word.
    for (int32_t& toggle : write_toggle) toggle = 0;
    access_pending = 0;
}

uint32_t I8253::read_port8(uint32_t port) {
    port &= 3;
    if (port == PORT_CONTROL) {
        // Reading the control port makes the next read of counter 1 or 2 start at the low byte
        // again; a latched count stays latched.
        for (int32_t& toggle : read_toggle) toggle = 0;
        access_pending = 0;
        return 0xFF;
    }
    if (port == 0) {
        // Reading does not alter counter 0's course, so the sound need not be brought up to date.
        ProcessorAccess access(*this, false);
        return counter0.read(access);
    }
    return read_cascade_counter(port);
}

uint16_t I8253::cascade_value(uint32_t port) const {
    const double counter = port == 1 ? counter1 : counter2;
    // The count goes below zero when on_event steps a counter whose reload is 0.
    return counter < 0 ? 0xFFFF : static_cast<uint16_t>(static_cast<uint32_t>(counter));
}

uint32_t I8253::read_cascade_counter(uint32_t port) {
    const size_t index = port - 1;
    // A latched count serves both bytes and is released only with the high one.
    const uint16_t value = latched[index] ? latched_value[index] : cascade_value(port);
    if (!read_toggle[index]) {
        read_toggle[index] = 1;
        access_pending = 1;
        return value & 0xFF;
    }
    read_toggle[index] = 0;
    access_pending = 0;
    latched[index] = false;
    return value >> 8;
}

void I8253::on_event(int32_t, int32_t) {
    // A pending first byte survives one scan line, which clears access_pending; the next line then
    // drops the write toggle, so a later byte counts as a first byte again.
    if (access_pending == 0) {
        for (int32_t& toggle : write_toggle) toggle = 0;
    } else {
        access_pending = 0;
    }
    counter1 -= 1;
    while (counter1 < 1) {
        // With a reload of 0, counter 1 keeps falling and never steps counter 2.
        if (reload1 == 0) return;
        counter1 += effective_start(reload1);
        counter2 -= 1;
        while (counter2 < 1) {
            if (reload2 == 0) break;
            // Adding the reload gives a period of exactly that many steps: reloads of 3 and 2
            // signal every 6 scan lines, while a reload of 1 acts as 2.
            counter2 += effective_start(reload2);
            // The enable bit is looked at only when counter 2 runs out; an expiry while it is
            // clear is not signalled later.
            if (timer_interrupt_enabled() && irq_target) {
                irq_target->receive_signal(irq_signal, 0xFFFFFFFF, irq_mask);
            }
        }
    }
}

bool I8253::timer_interrupt_enabled() { return ppi && (ppi->read_port8(2) & PORT_C_TIMER_ENABLE); }

template <class Archive>
void I8253::state(Archive& a) {
    counter0.state(a);
    a.field(read_toggle);
    a.field(write_toggle);
    a.field(low_byte);
    a.field(latched);
    a.field(latched_value);
    a.field(reload1);
    a.field(reload2);
    a.field(counter1);
    a.field(counter2);
    a.field(access_pending);
}

template void I8253::state(StateSaver&);
template void I8253::state(StateLoader&);
