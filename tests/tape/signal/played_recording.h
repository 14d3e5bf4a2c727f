// Recordings as cassette players and sound cards give them, made from a tape's pulses: any
// sample rate and size, mono or stereo, any level and either polarity, a DC offset, noise, hum,
// rounded edges, a speed off the nominal, and stretches where the signal drops out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tape/signal/tape_builder.h"

namespace tape_test {

struct Playback {
    uint32_t sample_rate = 48'000;
    uint16_t bits = 16;
    bool stereo = false;     // then the signal is on the right channel, a faint hiss on the left
    double level = 0.8;      // the signal's peak, of full scale
    bool inverted = false;
    double offset = 0;       // of full scale
    double noise = 0;        // the peak of uniform noise, of the signal's peak
    double hum = 0;          // the peak of a 50 Hz hum, of the signal's peak
    double speed = 1;        // 1.06: played 6 % fast
    double rounding_us = 0;  // the time constant of the edges' rise and fall
};

struct PlayedPulse {
    bool long_pulse;
    bool lost = false;  // silence for the pulse's length
};

inline std::vector<PlayedPulse> played(const Pulses& pulses) {
    std::vector<PlayedPulse> result;
    for (bool long_pulse : pulses) result.push_back({long_pulse});
    return result;
}

// Half a second of silence (with the noise and hum), the pulses, half a second more.
void write_played_recording(const std::string& path, const std::vector<PlayedPulse>& pulses, const Playback& playback);

}  // namespace tape_test
