// The character-screen renderer: turns the 40 x 25 text and colour video RAM into a 320 x 200
// picture, one display line at a time, with glyphs from the character generator "FONT.ROM".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"

class DISPLAY final : public DEVICE {
public:
    // The 8255's port C bit 0: 1 shows the picture, 0 blanks it (programs hide a screen while
    // they draw it).
    static constexpr int32_t SIG_DISPLAY_GATE = 0;

    static constexpr int32_t width = 320;
    static constexpr int32_t height = 200;
    static constexpr int32_t columns = 40;
    static constexpr int32_t rows = 25;

    DISPLAY();

    // Clears the picture to black, reloads the glyphs from font_path and sets the palette.
    void initialize() override;
    void reset() override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;

    // Draws display line y (0-199) from the video RAM; nothing happens before the links are set.
    void render_line(int32_t y);
    void render_all();

    // The gate, and with `with_picture` the picture itself (a restored machine then shows what
    // the saved one showed; without it the picture is drawn afresh from the video RAM).
    template <class Archive>
    void state(Archive& archive, bool with_picture);

    // The picture as 0x00RRGGBB words, bottom-up: memory row 199 - y holds display line y.
    const uint32_t* pixels() const { return frame_buffer.data(); }
    // The 320 pixels of display line y, left to right.
    const uint32_t* line_pixels(int32_t y) const { return frame_buffer.data() + memory_row_offset(y); }

    std::string font_path;                 // FONT.ROM
    std::array<uint8_t, 4096> font_rom{};  // 512 glyphs of 8 lines, bit 7 leftmost
    std::array<uint32_t, 8> palette{};     // colour number: bit 0 blue, bit 1 red, bit 2 green
    const uint8_t* text_vram_link = nullptr;   // 2048 character codes
    const uint8_t* color_vram_link = nullptr;  // 2048 attributes
    int32_t* line_dirty_link = nullptr;        // 200 flags: every line is drawn anew when the gate changes
    bool picture_shown = true;                 // until a program writes the gate

private:
    static constexpr size_t memory_row_offset(int32_t y) {
        return static_cast<size_t>(height - 1 - y) * width;
    }
    void clear_frame_buffer();
    void load_font();

    std::vector<uint32_t> frame_buffer;
};
