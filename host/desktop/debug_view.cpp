#include "host/desktop/debug_view.h"

#include <array>

#include "host/desktop/debug_layout.h"
#include "host/machine.h"
#include "platform/platform.h"

namespace {

using namespace debug_layout;

constexpr size_t LEFT_COLUMNS = 100;  // enough spaces to fill a line's background to its end
constexpr uint16_t TEXT_VRAM_START = 0xD000;
constexpr uint16_t TEXT_VRAM_END = 0xD7FF;
constexpr uint16_t COLOUR_OFFSET = 0x800;

platform::Platform& desktop() { return platform::current(); }

void line_at(int32_t x, int32_t width, int32_t row, const std::string& text, uint32_t text_rgb = TEXT_RGB,
             uint32_t background_rgb = BACKGROUND_RGB) {
    desktop().draw_text({x, row_top(row), x + width, row_top(row + 1)}, text, text_rgb, background_rgb);
}

void lines_at(int32_t x, int32_t width, int32_t first_row, int32_t rows, const std::vector<std::string>& texts) {
    for (int32_t i = 0; i < rows && static_cast<size_t>(i) < texts.size(); ++i) line_at(x, width, first_row + i, texts[i]);
}

std::string padded(std::string text) {
    if (text.size() < LEFT_COLUMNS) text.append(LEFT_COLUMNS - text.size(), ' ');
    return text;
}

void paint_status(const Machine& machine, const debugger::Symbols& symbols) {
    const debugger::Debugger& debug = *machine.debugger;
    const bool stopped = debug.stopped();
    std::string text = stopped ? " Stopped: " : " Running (Pause or F6 stops it)";
    if (stopped) text += debugger::stop_text(debug, &symbols);
    text.append(2 * LEFT_COLUMNS, ' ');
    desktop().draw_text({0, row_top(STATUS_ROW), CLIENT_WIDTH, row_top(STATUS_ROW + 1)}, text, TEXT_RGB,
                        stopped ? STOPPED_BACKGROUND_RGB : RUNNING_BACKGROUND_RGB);
}

void paint_disassembly(const Machine& machine, const debugger::Symbols& symbols, const DebugViewState& state) {
    line_at(LEFT_X, LEFT_WIDTH, DISASSEMBLY_HEADER_ROW,
            "Disassembly (F9 breakpoint at the cursor, F4 run to it, Up/Down/PgUp/PgDn move it)", HEADER_RGB);
    const uint16_t pc = machine.cpu->next_instruction();
    const std::vector<debugger::DisassemblyLine> lines = shown_disassembly(machine, symbols, state);
    for (size_t i = 0; i < lines.size(); ++i) {
        const debugger::DisassemblyLine& line = lines[i];
        const int32_t row = DISASSEMBLY_ROW + static_cast<int32_t>(i);
        const bool breakpoint = machine.debugger->breakpoint_at(line.address);
        desktop().draw_text({LEFT_X, row_top(row), LEFT_X + GUTTER_WIDTH, row_top(row + 1)}, "    ", TEXT_RGB,
                            breakpoint ? BREAKPOINT_RGB : BACKGROUND_RGB);
        std::string text = line.address == pc ? "=> " : "   ";
        debugger::append_hex_digits(text, line.address, 4);
        text += "  " + line.bytes + std::string(13 - line.bytes.size(), ' ') + line.text;
        if (!line.label.empty()) text += "    ; " + line.label;
        const uint32_t background = line.address == pc                      ? PC_BACKGROUND_RGB
                                    : static_cast<int32_t>(i) == state.cursor ? CURSOR_BACKGROUND_RGB
                                                                              : BACKGROUND_RGB;
        line_at(DISASSEMBLY_TEXT_X, LEFT_X + LEFT_WIDTH - DISASSEMBLY_TEXT_X, row, padded(text), TEXT_RGB, background);
    }
}

// A row of the memory view's characters as the font's glyphs: white on black, 8 x 8 each.
void paint_glyphs(const Machine& machine, uint16_t address, int32_t row) {
    std::array<uint32_t, 8 * 8 * MEMORY_BYTES_PER_ROW> pixels{};
    const DISPLAY& display = *machine.display;
    for (int32_t i = 0; i < MEMORY_BYTES_PER_ROW; ++i) {
        const auto at = static_cast<uint16_t>(address + i);
        const uint8_t code = machine.memory->peek(at);
        const uint8_t attribute = machine.memory->peek(static_cast<uint16_t>(at + COLOUR_OFFSET));
        const uint32_t glyph = code + ((attribute & 0x80) ? 256u : 0u);
        for (int32_t line = 0; line < 8; ++line) {
            const uint8_t bits = display.font_rom[glyph * 8 + static_cast<uint32_t>(line)];
            for (int32_t x = 0; x < 8; ++x) {
                pixels[static_cast<size_t>(line * 8 * MEMORY_BYTES_PER_ROW + i * 8 + x)] = (bits >> (7 - x) & 1) ? 0xFFFFFF : 0;
            }
        }
    }
    desktop().draw_picture(MEMORY_CHARACTERS_X, row_top(row), pixels.data(), 8 * MEMORY_BYTES_PER_ROW, 8, GLYPH_SCALE);
}

// The text video RAM's codes as glyphs (its colours are the bytes 800 above), all else as text.
void paint_memory(const Machine& machine, const DebugViewState& state) {
    std::string header = "Memory from ";
    debugger::append_hex_digits(header, state.memory_address, 4);
    line_at(RIGHT_X, RIGHT_WIDTH, MEMORY_HEADER_ROW, header + " (mem ADDR moves it)", HEADER_RGB);
    const bool mapped = machine.memory->bank_state & MEMORY::BANK_VRAM_IO;
    for (int32_t row = 0; row < MEMORY_ROWS; ++row) {
        const auto address = static_cast<uint16_t>(state.memory_address + row * MEMORY_BYTES_PER_ROW);
        const std::string line = debugger::memory_lines(*machine.memory, address, MEMORY_BYTES_PER_ROW).front();
        const size_t hex_end = 6 + 3 * MEMORY_BYTES_PER_ROW;
        line_at(RIGHT_X, MEMORY_CHARACTERS_X - RIGHT_X, MEMORY_ROW + row, line.substr(0, hex_end));
        const bool glyphs = mapped && address >= TEXT_VRAM_START && address + MEMORY_BYTES_PER_ROW - 1 <= TEXT_VRAM_END;
        if (glyphs) {
            paint_glyphs(machine, address, MEMORY_ROW + row);
        } else {
            line_at(MEMORY_CHARACTERS_X, RIGHT_X + RIGHT_WIDTH - MEMORY_CHARACTERS_X, MEMORY_ROW + row,
                    line.substr(line.size() - MEMORY_BYTES_PER_ROW));
        }
    }
}

void paint_lists(const Machine& machine, const debugger::Symbols& symbols) {
    const debugger::Debugger& debug = *machine.debugger;
    line_at(LEFT_X, LEFT_WIDTH, POINTS_HEADER_ROW, "Breakpoints and watchpoints (delete N removes one)", HEADER_RGB);
    std::vector<std::string> points = debugger::point_lines(debug, &symbols);
    if (points.empty()) points.push_back("none (F9, break ADDR, watch ADDR)");
    lines_at(LEFT_X, LEFT_WIDTH, POINTS_ROW, POINTS_ROWS, points);
    line_at(RIGHT_X, RIGHT_WIDTH, STACK_HEADER_ROW, "Stack", HEADER_RGB);
    lines_at(RIGHT_X, RIGHT_WIDTH, STACK_ROW, STACK_ROWS, debugger::stack_lines(*machine.memory, machine.cpu->sp, STACK_ROWS, &symbols));
    lines_at(RIGHT_X, RIGHT_WIDTH, CHIPS_ROW, 5, debugger::chip_lines(*machine.memory->timer, *machine.ppi));
}

void paint_command_line(const DebugViewState& state) {
    line_at(LEFT_X, CLIENT_WIDTH - LEFT_X, COMMAND_HEADER_ROW, "Command (help lists them; Enter runs it, Escape clears it)",
            HEADER_RGB);
    std::string input = "> ";
    input += state.input;
    input += '_';
    line_at(LEFT_X, CLIENT_WIDTH - LEFT_X, INPUT_ROW, input, INPUT_RGB);
    const size_t shown = std::min<size_t>(state.output.size(), OUTPUT_ROWS);
    const std::vector<std::string> last(state.output.end() - static_cast<std::ptrdiff_t>(shown), state.output.end());
    lines_at(LEFT_X, CLIENT_WIDTH - LEFT_X, OUTPUT_ROW, OUTPUT_ROWS, last);
}

}  // namespace

std::vector<debugger::DisassemblyLine> shown_disassembly(const Machine& machine, const debugger::Symbols& symbols,
                                                         const DebugViewState& state) {
    return debugger::disassemble_lines(*machine.memory, state.disassembly_top, DISASSEMBLY_ROWS, &symbols);
}

void paint_debug_window(const Machine& machine, const debugger::Symbols& symbols, const DebugViewState& state) {
    paint_status(machine, symbols);
    lines_at(LEFT_X, LEFT_WIDTH, REGISTERS_ROW, 3, debugger::register_lines(*machine.cpu));
    paint_disassembly(machine, symbols, state);
    paint_memory(machine, state);
    paint_lists(machine, symbols);
    paint_command_line(state);
}
