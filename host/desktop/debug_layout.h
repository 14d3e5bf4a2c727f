// Where the Debug window draws what, in pixels of its client area: one text line is 16 pixels
// high, and each pane is a column of lines at a fixed place, so that a click is found by its
// line and the window's tests find the lines they look at.
#pragma once

#include <cstdint>

namespace debug_layout {

constexpr int32_t LINE_HEIGHT = 16;
constexpr int32_t CLIENT_WIDTH = 1180;
constexpr int32_t CLIENT_HEIGHT = 54 * LINE_HEIGHT;

constexpr int32_t LEFT_X = 8;
constexpr int32_t LEFT_WIDTH = 580;
constexpr int32_t RIGHT_X = 600;
constexpr int32_t RIGHT_WIDTH = 572;
// The disassembly's gutter marks breakpoints; its text begins after it.
constexpr int32_t GUTTER_WIDTH = 16;
constexpr int32_t DISASSEMBLY_TEXT_X = LEFT_X + GUTTER_WIDTH + 4;
// The memory view's characters, as text or, for the video RAM, as the font's glyphs (8 of 8 x 8
// pixels, doubled: exactly one line high).
constexpr int32_t MEMORY_CHARACTERS_X = RIGHT_X + 300;
constexpr int32_t GLYPH_SCALE = 2;

// Lines, from the top.
constexpr int32_t STATUS_ROW = 0;
constexpr int32_t REGISTERS_ROW = 2;
constexpr int32_t DISASSEMBLY_HEADER_ROW = 6;
constexpr int32_t DISASSEMBLY_ROW = 7;
constexpr int32_t DISASSEMBLY_ROWS = 20;
constexpr int32_t POINTS_HEADER_ROW = 28;
constexpr int32_t POINTS_ROW = 29;
constexpr int32_t POINTS_ROWS = 4;
constexpr int32_t CHIPS_ROW = 2;
constexpr int32_t MEMORY_HEADER_ROW = 8;
constexpr int32_t MEMORY_ROW = 9;
constexpr int32_t MEMORY_ROWS = 16;
constexpr int32_t MEMORY_BYTES_PER_ROW = 8;
constexpr int32_t STACK_HEADER_ROW = 26;
constexpr int32_t STACK_ROW = 27;
constexpr int32_t STACK_ROWS = 6;
constexpr int32_t COMMAND_HEADER_ROW = 34;
constexpr int32_t INPUT_ROW = 35;
constexpr int32_t OUTPUT_ROW = 36;
constexpr int32_t OUTPUT_ROWS = 18;
// The disassembly puts PC this many lines from its top when it has to move to show it.
constexpr int32_t LINES_BEFORE_PC = 6;

constexpr int32_t row_top(int32_t row) { return row * LINE_HEIGHT; }

constexpr uint32_t BACKGROUND_RGB = 0x101418;
constexpr uint32_t TEXT_RGB = 0xD8D8D8;
constexpr uint32_t HEADER_RGB = 0x80C0FF;
constexpr uint32_t INPUT_RGB = 0xFFFF80;
constexpr uint32_t PC_BACKGROUND_RGB = 0x2050A0;
constexpr uint32_t CURSOR_BACKGROUND_RGB = 0x383C48;
constexpr uint32_t BREAKPOINT_RGB = 0xD03030;
constexpr uint32_t STOPPED_BACKGROUND_RGB = 0x702020;
constexpr uint32_t RUNNING_BACKGROUND_RGB = 0x205020;

}  // namespace debug_layout
