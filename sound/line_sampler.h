// Turns the speaker line into samples. Each sample is the line's average drive over its own
// 1/rate seconds, so that an edge between two samples and a pulse train faster than the sample
// rate come out at their true loudness and with little aliasing; a DC-blocking high-pass then
// lets a line held high or low fade to silence without a click.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/speaker_line.h"

class LineSampler {
public:
    explicit LineSampler(int32_t sample_rate);

    // The sample that the emulated time `ns` (not negative) falls in.
    int64_t sample_at(int64_t ns) const;
    // The sample to be taken next, and the emulated time it ends at.
    int64_t next_sample() const { return next; }
    double next_sample_end_ns() const { return start_ns(next + 1); }
    // Goes on from the start of sample `index`, forgetting what was taken of the sample begun.
    void restart_at(int64_t index);
    // Adds the line's drive up to the emulated time `ns`, which lies in the sample begun.
    void take_up_to(const SpeakerLine& line, int64_t ns);
    // Completes `count` samples from the line, the sample begun first, and writes them filtered
    // and multiplied by `scale` into `out`. A line swinging between low and high comes out at
    // about +-scale (a step from a settled level can reach twice that, within the 16 bits).
    void write(const SpeakerLine& line, int16_t* out, size_t count, double scale);

    template <class Archive>
    void state(Archive& archive) {
        archive.field(next);
        archive.field(taken_to_ns);
        archive.field(drive_sum);
        archive.field(last_input);
        archive.field(last_output);
        archive.check(next >= 0);
    }

private:
    double start_ns(int64_t index) const { return static_cast<double>(index) * sample_ns; }
    int16_t filtered(double average, double scale);
    size_t whole_samples_before(double until_ns, size_t limit) const;
    void write_level(double level, int16_t* out, size_t count, double scale);

    int32_t rate;
    double sample_ns;
    double pole;              // the high-pass's feedback: a cut-off of a few hertz
    int64_t next = 0;         // the sample begun
    double taken_to_ns = 0;   // how far into it the drive has been added up
    double drive_sum = 0;     // the drive from its start up to there
    double last_input = 0;    // the high-pass's state
    double last_output = 0;
};
