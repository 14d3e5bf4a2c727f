// The costs of the machine's time in the user's hands, as figures: a state file's size and the
// time to save and load one, and the rewind ring's memory and its cost per frame, on the
// built-in monitor typed at (so that memory and screen change from frame to frame).
//
//     state-bench FOLDER   (FOLDER holds IPL.ROM and FONT.ROM)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless_machine.h"
#include "host/rewind_ring.h"
#include "host/state/machine_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Letters, and Return every 40 of them, from frame 60 on.
std::vector<HeadlessKey> typing(int64_t frames) {
    std::vector<uint8_t> keys;
    for (int64_t key = 0; key < (frames - 60) / 6; ++key) {
        keys.push_back(static_cast<uint8_t>(key % 40 == 39 ? 0x0D : 'A' + key % 26));
    }
    return typed_keys(60, keys);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: state-bench FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    constexpr int rounds = 50;
    constexpr int ring_frames = 2400;  // 40 s at 60 frames a second

    HeadlessMachine driver(MachinePaths::in(folder));
    Settings settings;
    driver.start(settings);
    driver.set_keys(typing(ring_frames + 600));
    for (int frame = 0; frame < 600; ++frame) driver.step();

    const std::string path = folder + "bench.pvstate";
    std::string error;
    std::vector<std::string> notes;
    auto start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        if (!state::save_state_file(driver.machine, path, error)) {
            std::fprintf(stderr, "state-bench: %s\n", error.c_str());
            return 1;
        }
    }
    const double save_us = microseconds_since(start) / rounds;
    start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        if (!state::load_state_file(driver.machine, path, error, notes)) {
            std::fprintf(stderr, "state-bench: %s\n", error.c_str());
            return 1;
        }
    }
    const double load_us = microseconds_since(start) / rounds;
    const auto size = std::filesystem::file_size(path);
    std::filesystem::remove(path);

    RewindRing ring(ring_frames);
    double frame_us = 0;
    double push_us = 0;
    for (int frame = 0; frame < ring_frames; ++frame) {
        start = Clock::now();
        driver.step();
        frame_us += microseconds_since(start);
        start = Clock::now();
        ring.push(driver.machine);
        push_us += microseconds_since(start);
    }
    start = Clock::now();
    int steps = 0;
    for (; steps < 120 && ring.step_back(driver.machine); ++steps) {
    }
    const double step_us = microseconds_since(start) / steps;

    std::printf("state_file_bytes %llu\n", static_cast<unsigned long long>(size));
    std::printf("save_state_ms %.3f\n", save_us / 1000);
    std::printf("load_state_ms %.3f\n", load_us / 1000);
    std::printf("rewind_ring_mb %.1f\n", static_cast<double>(ring.memory_bytes()) / (1 << 20));
    std::printf("rewind_ring_seconds %d\n", ring_frames / 60);
    std::printf("rewind_push_us %.1f\n", push_us / ring_frames);
    std::printf("frame_us %.1f\n", frame_us / ring_frames);
    std::printf("rewind_step_back_us %.1f\n", step_us);
    return 0;
}
