#include "tape/signal_recording.h"

#include <algorithm>

#include "tape/data_recorder.h"

namespace {
// Runs kept before they are written: a few thousand pulses.
constexpr size_t MOST_PENDING_RUNS = 8192;
}  // namespace

SignalRecording::SignalRecording(DataRecorder& tape_recorder) : recorder(tape_recorder) {}

void SignalRecording::start(int64_t now_ns, bool start_level) {
    running = true;
    level = start_level;
    changed = false;
    last_change_ns = now_ns;
    recorded_ns = 0;
    reported = false;
    onto_recording = recorder.save_tape_is_recording();
    pending.clear();
    pending_from_ns = 0;
    decoder.reset();
    if (!onto_recording) {
        decoder.emplace(
            [this](const tape_signal::TapeRecord& record) {
                if (!recorder.record_decoded(record)) report("the save tape could not be written");
            },
            [this](const std::string& why) { report(why); });
    }
}

void SignalRecording::hold_until(int64_t now_ns) {
    // A time earlier than the last change (a state loaded meanwhile) holds nothing.
    const int64_t held = std::clamp<int64_t>(now_ns - last_change_ns, 0, LONGEST_STRETCH_NS);
    recorded_ns += held;
    if (!onto_recording) return;
    pending.push_back({level, held});
    if (pending.size() == MOST_PENDING_RUNS) flush();
}

void SignalRecording::edge(int64_t now_ns, bool new_level) {
    if (!running || new_level == level) return;
    hold_until(now_ns);
    level = new_level;
    last_change_ns = now_ns;
    changed = true;
    if (decoder) decoder->take({recorded_ns, level});
}

void SignalRecording::stop(int64_t now_ns) {
    if (!running) return;
    running = false;
    if (!changed) return;
    hold_until(now_ns);
    flush();
    if (decoder) decoder->finish(recorded_ns);
    decoder.reset();
}

void SignalRecording::flush() {
    if (!pending.empty() && !recorder.record_levels(pending, pending_from_ns)) report("the save tape could not be written");
    pending.clear();
    pending_from_ns = recorded_ns;
}

void SignalRecording::report(const std::string& why) {
    if (reported) return;
    reported = true;
    recorder.report_unsaved_signal(why);
}
