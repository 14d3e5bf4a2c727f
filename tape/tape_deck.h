// The data recorder's deck on the 8255's port C. Each rise of bit 3 switches the motor over; it
// turns only while a tape is in, and bit 4 senses it. While it turns, the read tape moves under
// the head in emulated time and bit 5 follows its signal; with no read tape in, what bit 1
// writes goes onto the save tape (SignalRecording). The read tape's place is the one the
// recorder's instant routines read on from (TapeTransport).
//
// Nothing here runs per instruction: the 8255 asks for bits 4 and 5 when port C is read, and
// hands on bits 1 and 3 when they are written, each at the emulated time of the access.
#pragma once

#include <cstdint>

#include "device/device.h"
#include "device/machine_clock.h"
#include "tape/signal_recording.h"
#include "tape/tape_transport.h"

class DataRecorder;
class TapeTimeline;

class TapeDeck final : public DEVICE, public TapeTransport {
public:
    static constexpr int32_t SIG_PORT_C = 0;           // port C's outputs, bits 1 and 3
    static constexpr int32_t SIG_CASSETTE_INPUTS = 0;  // asked for: bits 4 and 5
    static constexpr uint8_t WRITE_BIT = 0x02;
    static constexpr uint8_t MOTOR_SWITCH = 0x08;
    static constexpr uint8_t MOTOR_SENSE = 0x10;
    static constexpr uint8_t READ_BIT = 0x20;
    static constexpr uint8_t OUTPUT_BITS = WRITE_BIT | MOTOR_SWITCH;
    static constexpr uint8_t INPUT_BITS = MOTOR_SENSE | READ_BIT;

    // Takes the recorder's transport for itself.
    TapeDeck(DataRecorder& recorder, const MachineClock& clock);
    // The recording under way goes onto the save tape.
    ~TapeDeck();
    TapeDeck(const TapeDeck&) = delete;
    TapeDeck& operator=(const TapeDeck&) = delete;

    // The motor switched off; the tape stays where it is.
    void reset() override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;
    uint32_t query_signal(int32_t id) override;

    int64_t signal_place_ns() override;
    void set_signal_place_ns(int64_t ns) override;
    void tapes_changed() override;
    void break_recording() override;

    bool motor_running() const { return running; }
    // The read tape's place now, in seconds from its start.
    double place_seconds() const;

    // The switch, the bits written, the motor and the tape's place as of the last access.
    template <class Archive>
    void state(Archive& archive);

private:
    // The time since the last access taken into the tape's place, then the motor as the switch
    // and the tapes make it now.
    void update(int64_t now_ns);
    TapeTimeline* playing();

    DataRecorder& recorder;
    const MachineClock& clock;
    bool motor_on = false;  // the switch's state
    uint8_t outputs = 0;    // bits 1 and 3 as last written
    bool running = false;   // the motor, as of since_ns
    bool moving = false;    // the read tape under the head, as of since_ns
    int64_t place_ns = 0;   // the read tape's place at since_ns
    int64_t since_ns = 0;
    SignalRecording recording;
    // The read tape's signal as last asked for, and the recorder's count of its changes then.
    TapeTimeline* timeline = nullptr;
    uint64_t timeline_changes = UINT64_MAX;
};
