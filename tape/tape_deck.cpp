#include "tape/tape_deck.h"

#include <algorithm>

#include "device/state_archive.h"
#include "tape/data_recorder.h"
#include "tape/tape_timeline.h"

namespace {

// Far beyond any tape (some 70 years), and far from overflowing when time is added to it.
constexpr int64_t FARTHEST_PLACE_NS = int64_t{1} << 61;

}  // namespace

TapeDeck::TapeDeck(DataRecorder& tape_recorder, const MachineClock& machine_clock)
    : recorder(tape_recorder), clock(machine_clock), recording(tape_recorder) {
    recorder.transport = this;
}

TapeDeck::~TapeDeck() {
    if (recording.active()) recording.stop(clock.now_ns());
    recorder.transport = nullptr;
}

void TapeDeck::update(int64_t now_ns) {
    if (moving && now_ns > since_ns) place_ns = std::min(place_ns + std::min(now_ns - since_ns, FARTHEST_PLACE_NS), FARTHEST_PLACE_NS);
    since_ns = now_ns;
    const bool was_moving = moving;
    running = motor_on && (recorder.read_tape_inserted || recorder.save_tape_inserted);
    moving = running && recorder.read_tape_inserted;
    // Looked at afresh each time the tape starts: an image's file may have changed meanwhile.
    if (moving && !was_moving) timeline_changes = UINT64_MAX;
    const bool records = running && !recorder.read_tape_inserted;
    if (records && !recording.active()) recording.start(now_ns, outputs & WRITE_BIT);
    if (!records && recording.active()) recording.stop(now_ns);
}

TapeTimeline* TapeDeck::playing() {
    if (timeline_changes != recorder.read_signal_changes()) {
        timeline = recorder.read_signal();
        timeline_changes = recorder.read_signal_changes();
    }
    return timeline;
}

void TapeDeck::reset() {
    const int64_t now = clock.now_ns();
    update(now);
    motor_on = false;
    outputs = 0;
    update(now);
}

void TapeDeck::receive_signal(int32_t id, uint32_t value, uint32_t mask) {
    if (id != SIG_PORT_C) return;
    const int64_t now = clock.now_ns();
    update(now);
    const auto bits = static_cast<uint8_t>(((outputs & ~mask) | (value & mask)) & OUTPUT_BITS);
    if ((bits & MOTOR_SWITCH) && !(outputs & MOTOR_SWITCH)) motor_on = !motor_on;
    const bool level_changed = (bits ^ outputs) & WRITE_BIT;
    outputs = bits;
    update(now);
    if (level_changed) recording.edge(now, bits & WRITE_BIT);
}

uint32_t TapeDeck::query_signal(int32_t id) {
    // Switched off, nothing turns: no need to ask the time.
    if (id != SIG_CASSETTE_INPUTS || !motor_on) return 0;
    update(clock.now_ns());
    uint32_t bits = running ? MOTOR_SENSE : 0;
    if (moving) {
        TapeTimeline* signal = playing();
        if (signal && signal->high_at(place_ns)) bits |= READ_BIT;
    }
    return bits;
}

int64_t TapeDeck::signal_place_ns() {
    update(clock.now_ns());
    return place_ns;
}

void TapeDeck::set_signal_place_ns(int64_t ns) {
    update(clock.now_ns());
    place_ns = std::clamp<int64_t>(ns, 0, FARTHEST_PLACE_NS);
}

void TapeDeck::tapes_changed() { update(clock.now_ns()); }

void TapeDeck::break_recording() {
    const int64_t now = clock.now_ns();
    recording.stop(now);
    update(now);
}

double TapeDeck::place_seconds() const {
    const int64_t now = clock.now_ns();
    const int64_t place = moving && now > since_ns ? place_ns + std::min(now - since_ns, FARTHEST_PLACE_NS) : place_ns;
    return static_cast<double>(place) / 1e9;
}

template <class Archive>
void TapeDeck::state(Archive& a) {
    if constexpr (Archive::loading) {
        if (recording.active()) recording.stop(clock.now_ns());
    }
    a.field(motor_on);
    a.field(outputs);
    a.field(running);
    a.field(moving);
    a.field(place_ns);
    a.field(since_ns);
    a.check((outputs & ~OUTPUT_BITS) == 0 && place_ns >= 0 && place_ns <= FARTHEST_PLACE_NS && since_ns >= 0);
    if constexpr (Archive::loading) timeline_changes = UINT64_MAX;
}

template void TapeDeck::state(StateSaver&);
template void TapeDeck::state(StateLoader&);
