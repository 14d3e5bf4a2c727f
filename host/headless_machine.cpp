#include "host/headless_machine.h"

#include <cstdio>
#include <utility>

#include "host/host_state.h"

std::vector<HeadlessKey> typed_keys(int64_t first_frame, const std::vector<uint8_t>& keys) {
    constexpr int64_t held_frames = 3;
    std::vector<HeadlessKey> events;
    int64_t frame = first_frame;
    for (const uint8_t vk : keys) {
        events.push_back({frame, true, vk, false});
        events.push_back({frame + held_frames, false, vk, false});
        frame += 2 * held_frames;
    }
    return events;
}

HeadlessMachine::HeadlessMachine(const MachinePaths& paths) : machine(paths, *this) {
    // Nothing listens to the wave output; a recording taps the synthesis itself.
    platform.keep_played_samples = false;
}

HeadlessMachine::~HeadlessMachine() = default;

void HeadlessMachine::start(Settings& settings) {
    machine.power_on();
    machine.apply_settings(settings);
    output = std::make_unique<SoundOutput>(platform, *machine.sound);
    next_buffer_due_us = machine.clock.now_us() + Machine::buffer_duration_us;
}

void HeadlessMachine::set_keys(std::vector<HeadlessKey> key_events) {
    keys = std::move(key_events);
    next_key = 0;
}

void HeadlessMachine::tape_message(const std::string& text) {
    tape_messages.push_back(text);
    if (echo_messages) std::fprintf(stderr, "[Pellanvortix] %s\n", text.c_str());
}

void HeadlessMachine::key_assign_fault(const std::string& text) {
    key_assign_faults.push_back(text);
    if (echo_messages) std::fprintf(stderr, "[ERROR] %s\n", text.c_str());
}

bool HeadlessMachine::frame(bool draw) {
    deliver_keys_due();
    const bool drawn = machine.run_frame(draw);
    if (machine.frame_finished()) ++frames;
    play_due_buffers();
    return drawn;
}

// As the main window does with a key message: the code for the status line, then the keyboard.
void HeadlessMachine::deliver_keys_due() {
    for (; next_key < keys.size() && keys[next_key].frame <= frames; ++next_key) {
        const HeadlessKey& key = keys[next_key];
        if (key.down) {
            host.last_key_down = key.vk;
            machine.keyboard->key_down_event(key.vk, key.right_shift);
        } else {
            host.last_key_up = key.vk;
            machine.keyboard->key_up_event(key.vk);
        }
    }
}

// Nothing plays the wave output headless: each time a buffer's worth of emulated time has
// passed, the oldest queued buffer counts as played, so the rotation goes on as on a desktop.
void HeadlessMachine::play_due_buffers() {
    for (; machine.clock.now_us() >= next_buffer_due_us; next_buffer_due_us += Machine::buffer_duration_us) {
        platform.play_next_buffer();
    }
}

FramePacer::MessageTurn HeadlessMachine::handle_one_message() {
    if (!platform.message_waiting()) return {};
    platform::Message message;
    if (!platform.get_message(message)) return {FramePacer::MessageTurn::quit, static_cast<int>(message.lparam)};
    if (message.id == platform::MM_WOM_DONE && output) {
        output->refill();
        ++host.sound_buffers_played;
    }
    return {FramePacer::MessageTurn::handled};
}

bool HeadlessMachine::step(bool draw) {
    const bool drawn = frame(draw);
    machine.feed_sound();
    while (handle_one_message().kind == FramePacer::MessageTurn::handled) {
    }
    return drawn;
}
