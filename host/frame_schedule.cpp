#include "host/frame_schedule.h"

#include "bus/memory.h"
#include "debugger/debugger.h"
#include "display/display.h"
#include "sound/sound_stream.h"

namespace {
constexpr uint32_t display_status_bit = 0x80;  // 8255 port C bit 7: the displayed lines
constexpr uint8_t line_start_status = 0x80;    // E008 bit 7 until the horizontal blank
}  // namespace

FrameSchedule::FrameSchedule(MEMORY& memory_map, DEVICE& cpu, DISPLAY& screen, const MachineClock& machine_clock)
    : memory(memory_map), processor(cpu), display(screen), clock(machine_clock) {}

// The line-start conditions, and the line drawn from the video RAM as it stands before the
// processor runs it; answers whether it was drawn.
[[gnu::always_inline]] inline bool FrameSchedule::begin_line(int32_t line, bool draw) {
    if (line == 0) memory.ppi->receive_signal(memory.ppi_signal, 0xFF, display_status_bit);
    if (line == displayed_lines) memory.ppi->receive_signal(memory.ppi_signal, 0x00, display_status_bit);
    memory.line_status = line_start_status;
    memory.timer->on_event(0, 0);
    memory.vram_access_flag = 0;
    if (draw && line < displayed_lines && memory.line_dirty[line]) {
        display.render_line(line);
        memory.line_dirty[line] = 0;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline void FrameSchedule::end_line(uint32_t cycles, uint32_t tempo) {
    // The total wraps at 2^32; the quotients differ across the wrap, so both events fire.
    const uint32_t before = cycle_accumulator;
    const uint32_t after = before + cycles;
    cycle_accumulator = after;
    if (before / tempo != after / tempo) memory.on_event(MEMORY::EVENT_TEMPO, 0);
    if (before / blink_divisor != after / blink_divisor) memory.on_event(MEMORY::EVENT_CURSOR_BLINK, 0);
}

bool FrameSchedule::run_frame(bool draw) {
    // Taken per frame, so a clock change from the menu applies from the next frame on.
    const uint32_t cycles = cycles_per_line(clock.cpu_clock_hz);
    const uint32_t tempo = tempo_divisor(clock.cpu_clock_hz);
    bool rendered = false;

    for (int32_t line = 0; line < lines_per_frame; ++line) {
        rendered |= begin_line(line, draw);
        processor.execute(static_cast<int32_t>(cycles));
        end_line(cycles, tempo);
    }
    return rendered;
}

bool FrameSchedule::run_frame_debugged(bool draw, debugger::Debugger& debugger) {
    if (debugger.stopped()) return false;
    if (!debugged.open) {
        if (debugger.frame_starting()) return false;
        debugged = {.open = true,
                    .line = 0,
                    .inside_line = false,
                    .draw = draw,
                    .cycles = cycles_per_line(clock.cpu_clock_hz),
                    .tempo = tempo_divisor(clock.cpu_clock_hz)};
    }
    bool rendered = false;
    for (; debugged.line < lines_per_frame; ++debugged.line) {
        if (!debugged.inside_line) rendered |= begin_line(debugged.line, debugged.draw);
        const bool line_done = debugged.inside_line ? debugger.resume_line()
                                                    : debugger.run_line(static_cast<int32_t>(debugged.cycles));
        debugged.inside_line = !line_done;
        if (!line_done) return rendered;
        end_line(debugged.cycles, debugged.tempo);
    }
    debugged.open = false;
    return rendered;
}

void FrameSchedule::feed_sound() const {
    if (memory.sound) memory.sound->generate_to_now(*memory.timer);
}
