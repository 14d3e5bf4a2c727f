#include "sound/line_sampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int64_t NS_PER_SECOND = 1'000'000'000;
// Low enough that the tones of the machine keep their square shape, high enough that a level
// held after a tone is gone within a fraction of a second.
constexpr double DC_BLOCK_CUTOFF_HZ = 5.0;
// Below this the high-pass's output is far under the last bit of any volume.
constexpr double SETTLED = 1e-7;
}  // namespace

LineSampler::LineSampler(int32_t sample_rate)
    : rate(sample_rate > 0 ? sample_rate : 1),
      sample_ns(static_cast<double>(NS_PER_SECOND) / rate),
      pole(std::exp(-2.0 * std::numbers::pi * DC_BLOCK_CUTOFF_HZ / rate)) {}

int64_t LineSampler::sample_at(int64_t ns) const {
    const int64_t seconds = ns / NS_PER_SECOND;
    return seconds * rate + (ns - seconds * NS_PER_SECOND) * rate / NS_PER_SECOND;
}

void LineSampler::restart_at(int64_t index) {
    next = index;
    taken_to_ns = start_ns(index);
    drive_sum = 0;
}

void LineSampler::take_up_to(const SpeakerLine& line, int64_t ns) {
    const double to = static_cast<double>(ns);
    if (to <= taken_to_ns) return;
    drive_sum += line.drive(taken_to_ns, to);
    taken_to_ns = to;
}

int16_t LineSampler::filtered(double average, double scale) {
    const double output = average - last_input + pole * last_output;
    last_input = average;
    last_output = output;
    return static_cast<int16_t>(std::clamp(output * scale, -32767.0, 32767.0));
}

// How many samples from `next` on end by `until_ns`, at most `limit`.
size_t LineSampler::whole_samples_before(double until_ns, size_t limit) const {
    const double last_end = std::floor(until_ns / sample_ns);  // infinity for a level held for good
    const double whole = last_end - static_cast<double>(next);
    if (!(whole < static_cast<double>(limit))) return limit;
    return whole > 0 ? static_cast<size_t>(whole) : 0;
}

// Samples of a level held through each of them whole.
void LineSampler::write_level(double level, int16_t* out, size_t count, double scale) {
    size_t i = 0;
    for (; i < count && !(level == last_input && std::abs(last_output) < SETTLED); ++i) out[i] = filtered(level, scale);
    if (i < count) {
        // A level held long enough has faded to nothing.
        last_output = 0;
        std::fill(out + i, out + count, int16_t{0});
    }
}

void LineSampler::write(const SpeakerLine& line, int16_t* out, size_t count, double scale) {
    size_t written = 0;
    while (written < count) {
        const double end = start_ns(next + 1);
        const SpeakerLine::Steady steady = line.steady_from(taken_to_ns);
        if (steady.until_ns < end) {
            drive_sum += line.drive(taken_to_ns, end);
            out[written++] = filtered(drive_sum / sample_ns, scale);
            ++next;
        } else {
            // The rest of this sample and every later one that ends before the drive changes
            // take its level whole.
            drive_sum += steady.level * (end - taken_to_ns);
            out[written++] = filtered(drive_sum / sample_ns, scale);
            ++next;
            const size_t whole = whole_samples_before(steady.until_ns, count - written);
            write_level(steady.level, out + written, whole, scale);
            written += whole;
            next += static_cast<int64_t>(whole);
        }
        taken_to_ns = start_ns(next);
        drive_sum = 0;
    }
}
