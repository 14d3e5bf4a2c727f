#include "tests/tape/signal/played_recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>

#include "tape/signal/wav_file.h"

namespace tape_test {

namespace {

// A level from a time on, in seconds of tape time: +1 high, -1 low, 0 silence.
struct Step {
    double at;
    double level;
};

std::vector<Step> steps_of(const std::vector<PlayedPulse>& pulses) {
    std::vector<Step> steps;
    double at = 0;
    for (const PlayedPulse& pulse : pulses) {
        const double high = pulse.long_pulse ? 464e-6 : 240e-6;
        const double low = pulse.long_pulse ? 494e-6 : 264e-6;
        if (pulse.lost) {
            steps.push_back({at, 0});
        } else {
            steps.push_back({at, 1});
            steps.push_back({at + high, -1});
        }
        at += high + low;
    }
    steps.push_back({at, 0});
    return steps;
}

}  // namespace

void write_played_recording(const std::string& path, const std::vector<PlayedPulse>& pulses, const Playback& playback) {
    const std::vector<Step> steps = steps_of(pulses);
    const double lead = 0.5;
    const double rate = playback.sample_rate;
    const uint64_t frames = static_cast<uint64_t>((2 * lead + steps.back().at / playback.speed) * rate);
    const double tau = playback.rounding_us * 1e-6;
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);

    std::vector<uint8_t> data;
    const auto put = [&](double value) {
        value = std::clamp(value, -1.0, 1.0);
        if (playback.bits == 8) {
            data.push_back(static_cast<uint8_t>(std::clamp(std::lround(128 + value * 127), 0L, 255L)));
        } else {
            const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767)));
            data.push_back(static_cast<uint8_t>(sample));
            data.push_back(static_cast<uint8_t>(sample >> 8));
        }
    };
    size_t next = 0;
    double target = 0;
    double shaped = 0;    // the level through the rounding
    double shaped_at = 0;  // in seconds of playing time
    const auto settle = [&](double until) {
        if (tau > 0) {
            shaped = target + (shaped - target) * std::exp(-(until - shaped_at) / tau);
        } else {
            shaped = target;
        }
        shaped_at = until;
    };
    for (uint64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        while (next < steps.size() && lead + steps[next].at / playback.speed <= t) {
            settle(lead + steps[next].at / playback.speed);
            target = steps[next++].level;
        }
        settle(t);
        const double peak = playback.level;
        const double value = peak * (playback.inverted ? -shaped : shaped) + playback.offset +
                             playback.hum * peak * std::sin(2 * std::numbers::pi * 50 * t) +
                             playback.noise * peak * uniform(random);
        if (playback.stereo) put(0.02 * uniform(random));
        put(value);
    }

    const tape_signal::WavFormat format{playback.sample_rate, playback.bits, static_cast<uint16_t>(playback.stereo ? 2 : 1)};
    const auto header = tape_signal::wav_header(format, static_cast<uint32_t>(data.size()));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace tape_test
