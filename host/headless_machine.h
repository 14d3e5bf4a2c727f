// A machine run without a window, as the runner, the fuzz targets and the tests run it: key
// events delivered by frame, the wave output played by emulated time on a headless platform of
// its own, and the machine's events recorded (and printed, when asked, as the runner does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/frame_pacer.h"
#include "host/machine.h"
#include "host/sound_output.h"
#include "platform/headless_platform.h"

struct HeadlessKey {
    int64_t frame = 0;  // counted from the driver's first frame
    bool down = true;
    uint8_t vk = 0;
    bool right_shift = false;  // the host's right Shift held, as the key message tells
};

// Host keys one after another from first_frame on, each held for 3 frames and released for 3, as
// the runner's --type types them.
std::vector<HeadlessKey> typed_keys(int64_t first_frame, const std::vector<uint8_t>& keys);

class HeadlessMachine final : public MachineEvents {
public:
    explicit HeadlessMachine(const MachinePaths& paths);
    ~HeadlessMachine();
    HeadlessMachine(const HeadlessMachine&) = delete;
    HeadlessMachine& operator=(const HeadlessMachine&) = delete;

    // Powers the machine on with the settings and opens the wave output.
    void start(Settings& settings);
    // Keys to deliver from now on, in frame order.
    void set_keys(std::vector<HeadlessKey> keys);
    // The frame hook: the keys due, the frame, and the wave buffers its emulated time played.
    bool frame(bool draw);
    // One waiting message of the headless platform (a played buffer's notice refills it).
    FramePacer::MessageTurn handle_one_message();
    // A whole pacing step run flat out: the frame, the sound fed, then the messages it caused.
    bool step(bool draw = true);

    int64_t frames_run() const { return frames; }
    // "[Pellanvortix] TEXT" and "[ERROR] TEXT" on standard error for the machine's messages.
    bool echo_messages = false;

    platform::HeadlessPlatform platform;
    Machine machine;
    std::unique_ptr<SoundOutput> output;
    std::vector<int32_t> tape_notices;
    std::vector<std::string> tape_messages;
    std::vector<std::string> key_assign_faults;

private:
    void tape_notice(int32_t code) override { tape_notices.push_back(code); }
    void tape_message(const std::string& text) override;
    void key_assign_fault(const std::string& text) override;
    void deliver_keys_due();
    void play_due_buffers();

    std::vector<HeadlessKey> keys;
    size_t next_key = 0;
    int64_t frames = 0;
    int64_t next_buffer_due_us = 0;
};
