#include "host/desktop/resources.h"

#include <array>

#include "host/app_settings.h"
#include "host/desktop/commands.h"
#include "host/desktop/debug_resources.h"
#include "host/version.h"

namespace resources {

namespace {

using platform::ControlKind;
using platform::MenuItem;

MenuItem item(uint32_t id, const char* text, bool checked = false, bool grayed = false) {
    return {id, text, checked, grayed, {}};
}

// A popup carries id 0 because it only opens its list; the items inside it send the commands.
MenuItem popup(const char* text, std::vector<MenuItem> items) { return {0, text, false, false, std::move(items)}; }

// A separator is an entirely default item, with no id, text or children of its own.
MenuItem separator() { return {}; }

// Items for as many tapes as the list keeps, shown as the list fills.
std::vector<MenuItem> recent_tapes() {
    std::vector<MenuItem> items;
    for (uint32_t i = 0; i < MOST_RECENT_TAPES; ++i) items.push_back(item(command::RECENT_TAPE_1 + i, ""));
    items.push_back(separator());
    items.push_back(item(command::CLEAR_RECENT_TAPES, "Clear the list(&C)", false, true));
    return items;
}

constexpr uint32_t VK_F4 = 0x73;

// Our icon: a small computer with the program's initial on its screen, drawn on a 16 x 16 grid
// and shown at twice that size.
constexpr int32_t ICON_GRID = 16;
// Each row needs exactly 16 characters: icon() indexes them without a length check, so a shorter
// row would be read past its end. Each letter is a key for icon_colour().
constexpr std::array<const char*, ICON_GRID> ICON_ROWS = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbbbbbbbbbbbbk.",
    ".kbssssssssssbk.",
    ".kbsgggssssssbk.",
    ".kbsgsgssssssbk.",
    ".kbsgggssssssbk.",
    ".kbsgsssssswwbk.",
    ".kbsgssssssssbk.",
    ".kbssssssssssbk.",
    ".kbbbbbbbbbbbbk.",
    ".kkkkkkkkkkkkkk.",
    "......kBBk......",
    "..kkkkkkkkkkkk..",
    "..kBwBwBwBwBwk..",
    "..kkkkkkkkkkkk..",
};

// A letter without a case here turns transparent, so a new colour in the grid needs its own case.
uint32_t icon_colour(char cell) {
    switch (cell) {
        case 'k': return 0x303030;
        case 'b': return 0xD8CCA8;
        case 'B': return 0xA89C78;
        case 's': return 0x1030A0;
        case 'g': return 0x40E040;
        case 'w': return 0xF0F0F0;
        default: return 0;  // transparent
    }
}

}  // namespace

platform::MainWindowDescription main_window() {
    platform::MainWindowDescription description;
    description.title = TITLE;
    description.client_width = MAIN_CLIENT_WIDTH;
    description.client_height = MAIN_CLIENT_HEIGHT;
    description.minimum_client_width = client_width_at(1);
    description.minimum_client_height = client_height_at(1);
    description.background_rgb = BACKGROUND_RGB;
    description.menu = {
        popup("Control(&C)",
              {popup("Clock(&C)", {item(command::CLOCK_2_MHZ, "2MHz(&2)", true),
                                   item(command::CLOCK_3_57_MHZ, "3.57MHz(&3)", true)}),
               item(command::MUTE_SOUND, "Mute sound(&M)"), item(command::VOLUME, "&Volume"),
               item(command::LOAD_KEY_ASSIGN, "LoadKeyAssign(&L)"), item(command::RESET, "Reset(&R)"),
               item(command::EXIT, "Exit(&X)")}),
        popup("Load(&L)", {item(command::LOAD_MZT, "Load MZT(&L)"),
                           item(command::LOAD_REWIND, "Rewind to top(&R)", false, true),
                           item(command::LOAD_EJECT, "Eject(&E)", false, true), separator(),
                           popup("Recent tapes(&T)", recent_tapes())}),
        popup("Save(&S)", {item(command::SAVE_MZT, "Save MZT(&S) "),
                           item(command::SAVE_REWIND, "Rewind to top(&R)", false, true),
                           item(command::SAVE_FORWARD, "Forward to end(&F)", false, true),
                           item(command::SAVE_EJECT, "Eject(&E)", false, true)}),
        popup("Display(&D)", {item(command::MAX_60_FPS, "Max 60FPS(&1)"), item(command::MAX_30_FPS, "Max 30FPS(&2)"),
                              item(command::MAX_15_FPS, "Max 15FPS(&4)"), separator(),
                              item(command::STRETCH, "Stretch", true)}),
        popup("Help(&H)", {item(command::ABOUT, "About(&A)"), item(command::KEYBOARD_PICTURE, "Keyboard(&K)")}),
        popup("Time(&T)", {item(command::PAUSE, "Pause (Pause)"), item(command::STEP_FRAME, "Step one frame (Scroll Lock)"),
                           item(command::WARP, "Warp (Keypad +, held)"),
                           item(command::REWIND, "Rewind one second (Keypad -, held)")}),
        popup("State(&A)", {item(command::SAVE_STATE, "Save state (Keypad *)"),
                            item(command::LOAD_STATE, "Load state (Keypad /)"), separator(),
                            item(command::SLOT_1, "Slot 1 (Keypad 1)", true), item(command::SLOT_1 + 1, "Slot 2 (Keypad 2)"),
                            item(command::SLOT_1 + 2, "Slot 3 (Keypad 3)"), item(command::SLOT_1 + 3, "Slot 4 (Keypad 4)"),
                            separator(), item(command::SAVE_STATE_FILE, "Save state to file..."),
                            item(command::LOAD_STATE_FILE, "Load state from file...")}),
        popup("Window(&W)", {item(command::SCALE_1, "Scale 1x(&1)"), item(command::SCALE_1 + 1, "Scale 2x(&2)"),
                             item(command::SCALE_1 + 2, "Scale 3x(&3)"), item(command::SCALE_1 + 3, "Scale 4x(&4)"),
                             separator(), item(command::FULLSCREEN, "Fullscreen (F11)(&F)"), separator(),
                             item(command::SCREENSHOT, "Screenshot (F12)(&S)")}),
        popup("Input(&I)", {item(command::PASTE_TEXT, "Paste text as typing(&P)"),
                            item(command::GAMEPAD_KEYS, "Gamepad buttons...(&G)")}),
    };
    description.accelerators = {
        {platform::Accelerator::Key::character, '/', true, command::ABOUT},
        {platform::Accelerator::Key::virtual_key, VK_F4, true, command::EXIT},
    };
    description.menu.push_back(debug_menu());
    description.accelerators.push_back(debug_window_key());
    description.icon = icon();
    return description;
}

platform::DialogDescription about_dialog() {
    return {103,
            "About the Pellanvortix",
            143,
            56,
            {
                {-1, ControlKind::centered_text, "Pellanvortix Version " PELLANVORTIX_VERSION, 35, 14, 101, 8},
                {-1, ControlKind::icon, "", 14, 18, 20, 20},
            }};
}

// The "0" in the value box is only a placeholder: the procedure writes the current volume over it
// when the dialog starts, and sets the slider's range and position then too.
platform::DialogDescription volume_dialog() {
    return {109,
            "Sound volume control",
            203,
            107,
            {
                {platform::IDOK, ControlKind::default_push_button, "&OK", 146, 7, 50, 34},
                {platform::IDCANCEL, ControlKind::push_button, "&Cancle", 146, 65, 50, 35},
                {VOLUME_SLIDER, ControlKind::slider, "Slider1", 16, 80, 125, 14},
                {VOLUME_DOWN, ControlKind::push_button, "&Down", 16, 18, 49, 34},
                {VOLUME_UP, ControlKind::push_button, "&Up", 86, 18, 49, 34},
                {VOLUME_VALUE, ControlKind::value_box, "0", 65, 65, 31, 15},
                {-1, ControlKind::static_text, "Volume", 34, 67, 28, 10},
            }};
}

platform::IconImage icon() {
    constexpr int32_t scale = 2;
    platform::IconImage image;
    image.size = ICON_GRID * scale;
    // The size is widened to size_t before multiplying; 32 x 32 gives 1024 pixels, stored row by
    // row from the top.
    image.pixels.resize(static_cast<size_t>(image.size) * image.size);
    for (int32_t y = 0; y < image.size; ++y) {
        for (int32_t x = 0; x < image.size; ++x) {
            // Integer division makes each grid cell a 2 x 2 block. The pixel at x 9, y 8 reads row
            // 4, column 4, which is 'g', and so becomes 0x40E040, as do its three neighbours in
            // the block.
            image.pixels[static_cast<size_t>(y) * image.size + x] = icon_colour(ICON_ROWS[y / scale][x / scale]);
        }
    }
    return image;
}

}  // namespace resources
