// The 8253 interval timer at E004-E007. Counter 0 counts as the chip's data sheet gives it, at a
// quarter of 3,579,545 Hz with its gate from E008 bit 0, and drives the speaker while that gate
// is set; counters 1 and 2 cascade on scan-line ticks into the timer interrupt.
#pragma once

#include <cstdint>

#include "chips/i8253_counter.h"
#include "device/device.h"
#include "device/machine_clock.h"
#include "sound/speaker_line.h"

class SoundStream;

class I8253 final : public DEVICE, public SpeakerLine {
public:
    // Counter 0 counts by the clock's emulated time.
    explicit I8253(const MachineClock& machine_clock) : clock(machine_clock) {}
    I8253(const I8253&) = delete;
    I8253& operator=(const I8253&) = delete;

    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void on_event(int32_t id, int32_t argument) override;  // one scan line

    // E008 bit 0: counter 0's gate input, which also switches the speaker on.
    bool speaker_gate() const { return counter0.gate(); }
    void write_speaker_gate(bool on);

    // Counter 0's output while its gate is set.
    double drive(double from_ns, double to_ns) const override;
    Steady steady_from(double ns) const override;

    // The counters' states; the links are the machine's wiring.
    template <class Archive>
    void state(Archive& archive);

    // Counter 0's clock ticks at an emulated time.
    static int64_t counter0_tick_at(int64_t ns);
    // Counter 0 now, for a debugger.
    I8253Counter::View counter0_view() const { return counter0.view(counter0_tick_at(clock.now_ns())); }
    // Counter 1 or 2 as a read would give it, without reading it.
    uint16_t cascade_count(uint32_t counter) const { return cascade_value(counter); }

    DEVICE* irq_target = nullptr;
    DEVICE* ppi = nullptr;
    // Brought up to every change of counter 0's course, with the line as it was.
    SoundStream* sound = nullptr;
    const MachineClock& clock;
    int32_t irq_signal = 0;
    uint32_t irq_mask = 0;
    I8253Counter counter0;
    // Counters 1 and 2, by counter number minus 1.
    int32_t read_toggle[2] = {};
    int32_t write_toggle[2] = {};
    uint8_t low_byte[2] = {};
    bool latched[2] = {};
    uint16_t latched_value[2] = {};
    uint32_t reload1 = 0;
    uint32_t reload2 = 0;
    double counter1 = 0;
    double counter2 = 0;
    int32_t access_pending = 0;

private:
    void write_control(uint8_t value);
    void write_cascade_counter(uint32_t port, uint8_t value);
    uint32_t read_cascade_counter(uint32_t port);
    uint16_t cascade_value(uint32_t port) const;
    bool timer_interrupt_enabled();
};
