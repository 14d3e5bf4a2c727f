#include "platform/desktop/desktop_platform.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/desktop/common_dialogs.h"
#include "platform/desktop/icon_pixbuf.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/modal_dialog.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/uri_list.h"

namespace platform::desktop {

namespace {

constexpr int32_t STATUS_LINE_HEIGHT = 16;
constexpr uint32_t BORDER_RGB = 0x000000;

std::string display_problem() {
    // An empty variable counts as unset, and DISPLAY is named in preference to WAYLAND_DISPLAY
    // when both are there.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return "cannot open a display: DISPLAY is not set";
    return std::string("cannot open the display ") + (x11 && *x11 ? x11 : wayland);
}

bool uses_evdev_keycodes() {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    // The lambda answers which hardware key codes produce a keyval on the current keymap; a keyval
    // without a key gives an empty list. GDK allocates the array only on success, and it is freed
    // here.
    return keymap_uses_evdev_keycodes([keymap](uint32_t keyval) {
        std::vector<uint16_t> keycodes;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count)) {
            for (gint i = 0; i < count; ++i) keycodes.push_back(static_cast<uint16_t>(keys[i].keycode));
            g_free(keys);
        }
        return keycodes;
    });
}

// Every command item is a check item; as on the desktop system the menus come from, only a set
// mark is drawn, not an empty box beside every item.
void show_only_set_check_marks() {
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style,
                                    "menu menuitem check:not(:checked) { -gtk-icon-source: none;"
                                    " border-color: transparent; background-color: transparent;"
                                    " background-image: none; box-shadow: none; }",
                                    -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);
}

// At file scope because Xlib hands its handler nothing but the Display.
std::function<void()> last_duties_on_display_loss;
std::string connected_display;

// GDK's own handler prints a paragraph and leaves at once. This one says it in one line and
// first lets the program do what must not be lost; the display being gone, nothing else can
// be done, and Xlib ends the program if the handler returns.
int on_display_connection_lost(Display*) {
    std::fprintf(stderr, "%s: lost the connection to the display %s\n", PROGRAM_NAME, connected_display.c_str());
    if (last_duties_on_display_loss) last_duties_on_display_loss();
    // _Exit skips destructors and exit handlers, which could still call into the dead display.
    std::_Exit(DISPLAY_EXIT_CODE);
}

bool contains(const Rect& outer, const cairo_rectangle_t& inner) {
    // Right and bottom are exclusive, so a shared edge still counts as inside here and not as an
    // overlap below: with left = 10 and right = 20, a rectangle from 20 to 30 does not overlap.
    return inner.x >= outer.left && inner.y >= outer.top && inner.x + inner.width <= outer.right &&
           inner.y + inner.height <= outer.bottom;
}

bool overlaps(const Rect& rect, const cairo_rectangle_t& other) {
    return other.x < rect.right && other.x + other.width > rect.left && other.y < rect.bottom &&
           other.y + other.height > rect.top;
}

}  // namespace

}  // namespace platform::desktop

namespace platform {

using namespace desktop;

std::unique_ptr<DesktopPlatform> DesktopPlatform::open(std::string& error) {
    g_set_prgname(PROGRAM_NAME);
    g_set_application_name(APPLICATION_NAME);
    // GTK's accessibility bridge is of no use to a window that is one picture, and where the
    // desktop session has no accessibility bus it prints a warning into our own output.
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!gtk_init_check(nullptr, nullptr)) {
        error = display_problem();
        return nullptr;
    }
    show_only_set_check_marks();
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display)) {
        connected_display = gdk_display_get_name(display);
        XSetIOErrorHandler(on_display_connection_lost);
    }
    return std::unique_ptr<DesktopPlatform>(new DesktopPlatform(uses_evdev_keycodes()));
}

void DesktopPlatform::when_display_lost(std::function<void()> last_duties) {
    last_duties_on_display_loss = std::move(last_duties);
}

DesktopPlatform::DesktopPlatform(bool evdev_keycodes)
    : keys(evdev_keycodes), wave(APPLICATION_NAME), font(status_font(STATUS_LINE_HEIGHT)) {
    wave.wake = [] { g_main_context_wakeup(nullptr); };
    // Ctrl-C and SIGTERM close the main window as its close button does.
    for (int signal_number : {SIGINT, SIGTERM}) {
        signal_sources.push_back(g_unix_signal_add(
            signal_number,
            +[](gpointer self) -> gboolean {
                static_cast<DesktopPlatform*>(self)->on_signal();
                return G_SOURCE_CONTINUE;
            },
            this));
    }
}

DesktopPlatform::~DesktopPlatform() {
    for (unsigned source : signal_sources) g_source_remove(source);
    if (tool) gtk_widget_destroy(tool->window);
    if (main_window) gtk_widget_destroy(main_window);
    if (icon) g_object_unref(icon);
    pango_font_description_free(font);
}

// --- system -------------------------------------------------------------------------------

std::string DesktopPlatform::executable_path() {
    std::error_code error;
    // The link names the running executable; if it cannot be read, the answer is an empty string.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

uint64_t DesktopPlatform::tick_count_ms() { return static_cast<uint64_t>(g_get_monotonic_time() / 1000); }

void DesktopPlatform::sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// --- message loop -------------------------------------------------------------------------

void DesktopPlatform::post_message(const Message& message) { posted.push_back(message); }

void DesktopPlatform::post_finished_wave_buffers() {
    wave.take_finished([this](WaveBuffer& buffer) {
        // The message carries just the buffer's address, so the buffer has to live until the
        // message is handled.
        posted.push_back({Window::main, MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(&buffer)});
    });
}

// SDL's events are no GLib source: the pads are asked whenever the loop looks for messages,
// a few milliseconds apart at most, which is well within a frame.
void DesktopPlatform::post_gamepad_changes() {
    constexpr uint64_t POLL_INTERVAL_MS = 4;
    const uint64_t now = tick_count_ms();
    if (now - gamepads_polled_ms < POLL_INTERVAL_MS) return;
    gamepads_polled_ms = now;
    gamepads.poll([this](PadButton button, bool down) {
        posted.push_back({Window::main, WM_GAMEPAD, static_cast<uintptr_t>(button), down ? 1 : 0});
    });
}

bool DesktopPlatform::message_waiting() {
    post_finished_wave_buffers();
    post_gamepad_changes();
    return !posted.empty() || quit_code || g_main_context_pending(nullptr);
}

// One blocking turn of GTK's loop, cut short by a timer of our own; a wave buffer coming back
// from SDL's thread wakes it too (SdlWaveOutput wakes the loop's context).
void DesktopPlatform::wait_message(uint32_t timeout_ms) {
    if (message_waiting()) return;
    bool timed_out = false;
    const guint timer = g_timeout_add(
        timeout_ms,
        +[](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timed_out);
    g_main_context_iteration(nullptr, TRUE);
    if (!timed_out) g_source_remove(timer);
}

bool DesktopPlatform::get_message(Message& message) {
    post_finished_wave_buffers();
    post_gamepad_changes();
    if (!posted.empty()) {
        message = posted.front();
        posted.pop_front();
        return true;
    }
    message = Message{};
    if (quit_code) {
        message.lparam = *quit_code;
        return false;
    }
    if (!g_main_context_pending(nullptr)) return false;
    g_main_context_iteration(nullptr, FALSE);
    return true;
}

void DesktopPlatform::post_quit(int exit_code) { quit_code = exit_code; }

void DesktopPlatform::dispatch_message(const Message& message) {
    if (message.window == Window::main && main_alive) {
        main_procedure(message);
    } else if (message.window == Window::screen && screen && screen->alive) {
        screen->procedure(message);
    } else if (message.window == Window::tool && tool) {
        // A copy: the procedure may destroy its own window.
        const WindowProcedure procedure = tool->procedure;
        procedure(message);
    }
}

void DesktopPlatform::deliver(Window window, uint32_t id, uintptr_t wparam, intptr_t lparam) {
    dispatch_message({window, id, wparam, lparam});
}

// --- windows ------------------------------------------------------------------------------

bool DesktopPlatform::create_main_window(const MainWindowDescription& description, WindowProcedure procedure) {
    if (main_window) return false;
    main_description = description;
    main_procedure = std::move(procedure);

    main_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(main_window);
    gtk_window_set_title(window, description.title.c_str());
    const bool resizable = description.minimum_client_width > 0 && description.minimum_client_height > 0;
    gtk_window_set_resizable(window, resizable);
    client = {0, 0, description.client_width, description.client_height};
    icon = icon_pixbuf(description.icon);
    if (icon) gtk_window_set_icon(window, icon);

    menu_bar = std::make_unique<MenuBar>(
        description.menu, MenuBar::Events{
                              .command = [this](uint32_t id) { on_menu_command(id); },
                              .popup_opened = [this] { deliver(Window::main, WM_INITMENUPOPUP); },
                              .menu_loop_ended = [this] { deliver(Window::main, WM_EXITMENULOOP); },
                          });
    client_area = gtk_drawing_area_new();
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), menu_bar->widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), client_area, resizable, resizable, 0);
    gtk_container_add(GTK_CONTAINER(main_window), column);
    gtk_widget_show_all(column);
    if (resizable) {
        gtk_widget_set_size_request(client_area, description.minimum_client_width, description.minimum_client_height);
        int menu_height = 0;
        gtk_widget_get_preferred_height(menu_bar->widget(), nullptr, &menu_height);
        gtk_window_set_default_size(window, description.client_width, description.client_height + menu_height);
    } else {
        gtk_widget_set_size_request(client_area, description.client_width, description.client_height);
    }
    g_signal_connect(client_area, "size-allocate",
                     G_CALLBACK(+[](GtkWidget*, GdkRectangle* area, DesktopPlatform* self) {
                         self->on_client_allocated(area->width, area->height);
                     }),
                     this);
    g_signal_connect(main_window, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, DesktopPlatform* self) -> gboolean {
                         self->is_fullscreen = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
                         return FALSE;
                     }),
                     this);

    g_signal_connect_swapped(client_area, "draw", G_CALLBACK(+[](DesktopPlatform* self, cairo_t* cr) {
                                 self->on_draw(cr);
                                 return TRUE;
                             }),
                             this);
    // Connected before GTK's own handling and never passed on, so that mnemonics, F10 and
    // accelerators other than ours leave every key to the machine.
    auto key_handler = +[](GtkWidget*, GdkEventKey* event, DesktopPlatform* self) -> gboolean {
        self->on_key(event->keyval, event->hardware_keycode, event->state, event->type == GDK_KEY_PRESS);
        return TRUE;
    };
    g_signal_connect(main_window, "key-press-event", G_CALLBACK(key_handler), this);
    g_signal_connect(main_window, "key-release-event", G_CALLBACK(key_handler), this);
    g_signal_connect_swapped(main_window, "focus-out-event", G_CALLBACK(+[](DesktopPlatform* self) {
                                 self->on_focus_out();
                                 return FALSE;
                             }),
                             this);
    g_signal_connect_swapped(main_window, "delete-event", G_CALLBACK(+[](DesktopPlatform* self) {
                                 self->on_close_button();
                                 return TRUE;
                             }),
                             this);
    static const GtkTargetEntry uri_list_target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(main_window, GTK_DEST_DEFAULT_ALL, &uri_list_target, 1, GDK_ACTION_COPY);
    g_signal_connect(main_window, "drag-data-received",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint,
                                    DesktopPlatform* self) {
                         const guchar* text = gtk_selection_data_get_data(data);
                         const gint length = gtk_selection_data_get_length(data);
                         if (text && length > 0) {
                             self->on_drop(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
                         }
                     }),
                     this);

    main_alive = true;
    deliver(Window::main, WM_CREATE);
    return true;
}

bool DesktopPlatform::create_screen_window(WindowProcedure procedure) {
    // Needs a live main window to be drawn in. A closed screen window may be opened again and
    // starts from a fresh record.
    if (!main_alive || (screen && screen->alive)) return false;
    screen.emplace();
    screen->procedure = std::move(procedure);
    deliver(Window::screen, WM_CREATE);
    return true;
}

void DesktopPlatform::show_window(Window window) {
    if (window == Window::tool && tool) {
        gtk_window_present(GTK_WINDOW(tool->window));
    } else if (window == Window::main && main_alive) {
        gtk_widget_show(main_window);
    } else if (window == Window::screen && screen && screen->alive) {
        screen->visible = true;
        invalidate(Window::screen, false);
    }
}

void DesktopPlatform::destroy_window(Window window) {
    if (window == Window::tool) {
        destroy_tool_window();
        return;
    }
    if (window == Window::screen && screen && screen->alive) {
        deliver(Window::screen, WM_DESTROY);
        screen->alive = false;
        screen->visible = false;
        invalidate(Window::main, true);
        return;
    }
    if (window != Window::main || !main_alive) return;
    deliver(Window::main, WM_DESTROY);
    // The child goes with its parent. The procedures stay in place: this may run inside one.
    main_alive = false;
    if (screen) screen->alive = false;
    menu_bar->forget_widgets();
    GtkWidget* gone = main_window;
    main_window = nullptr;
    client_area = nullptr;
    gtk_widget_destroy(gone);
}

intptr_t DesktopPlatform::default_window_procedure(const Message& message) {
    if (message.id == WM_CLOSE) destroy_window(message.window);
    return 0;
}

Rect DesktopPlatform::client_rect(Window window) {
    if (window == Window::main) return client;
    if (window == Window::screen && screen) {
        return {0, 0, std::max(0, screen->placement.width() - 2), std::max(0, screen->placement.height() - 2)};
    }
    if (window == Window::tool && tool) return {0, 0, tool->description.client_width, tool->description.client_height};
    return {};
}

void DesktopPlatform::set_window_pos(Window window, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (window != Window::screen || !screen || !screen->alive) return;
    // Coordinates are relative to the client area, right and bottom exclusive. All of it is
    // redrawn, since the old position has to be painted over too.
    screen->placement = {x, y, x + width, y + height};
    if (client_area) gtk_widget_queue_draw(client_area);
}

void DesktopPlatform::on_client_allocated(int32_t width, int32_t height) {
    if (width == client.width() && height == client.height()) return;
    client = {0, 0, width, height};
    deliver(Window::main, WM_SIZE);
    if (client_area) gtk_widget_queue_draw(client_area);
}

void DesktopPlatform::set_client_size(int32_t width, int32_t height) {
    if (!main_alive) return;
    GtkWindow* window = GTK_WINDOW(main_window);
    gtk_window_unfullscreen(window);
    gtk_window_unmaximize(window);
    gtk_window_resize(window, width, height + gtk_widget_get_allocated_height(menu_bar->widget()));
}

void DesktopPlatform::set_fullscreen(bool on) {
    if (!main_alive) return;
    if (on) {
        gtk_window_fullscreen(GTK_WINDOW(main_window));
    } else {
        gtk_window_unfullscreen(GTK_WINDOW(main_window));
    }
}

Rect DesktopPlatform::screen_area() const {
    // A hidden screen window has an empty area; the callers take a width of 0 as no screen window.
    if (!screen || !screen->visible) return {};
    return screen->placement;
}

// The main window's paint leaves out the screen window, which covers its part of the client
// area; the screen window's paint touches nothing else.
void DesktopPlatform::invalidate(Window window, bool) {
    if (window == Window::tool) {
        if (tool) gtk_widget_queue_draw(tool->client);
        return;
    }
    if (!client_area) return;
    const Rect area = screen_area();
    if (window == Window::main) {
        const cairo_rectangle_int_t whole{0, 0, client.width(), client.height()};
        cairo_region_t* region = cairo_region_create_rectangle(&whole);
        const cairo_rectangle_int_t covered{area.left, area.top, area.width(), area.height()};
        cairo_region_subtract_rectangle(region, &covered);
        gtk_widget_queue_draw_region(client_area, region);
        cairo_region_destroy(region);
    } else if (window == Window::screen && area.width() > 0) {
        gtk_widget_queue_draw_area(client_area, area.left, area.top, area.width(), area.height());
    }
}

// GTK paints at its next frame; a paint that is owed is done now instead.
void DesktopPlatform::update_window(Window window) {
    GtkWidget* const area = window == Window::tool ? (tool ? tool->client : nullptr) : client_area;
    if (!area || !gtk_widget_get_realized(area)) return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gtk_widget_get_window(area), FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// --- painting -----------------------------------------------------------------------------

void DesktopPlatform::on_draw(cairo_t* cr) {
    // The clip tells which windows need a paint. With the screen at x 10 to 652, a clip rectangle
    // from 100 to 200 within its height calls for the screen alone; one from 0 to 50 calls for
    // both.
    const Rect area = screen_area();
    bool outside_screen = area.width() <= 0;
    bool touches_screen = false;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < clip->num_rectangles; ++i) {
            outside_screen |= !contains(area, clip->rectangles[i]);
            touches_screen |= overlaps(area, clip->rectangles[i]);
        }
    } else {
        // cairo cannot give this clip as rectangles, so both are painted.
        outside_screen = true;
        touches_screen = area.width() > 0;
    }
    cairo_rectangle_list_destroy(clip);

    if (outside_screen) {
        set_source_rgb(cr, main_description.background_rgb);
        cairo_paint(cr);
        paint(Window::main, cr);
    }
    if (touches_screen) {
        cairo_save(cr);
        cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
        cairo_clip(cr);
        set_source_rgb(cr, BORDER_RGB);
        cairo_paint(cr);
        // The second clip leaves the one-pixel border alone, and the shifted origin lets the
        // screen procedure draw from (0, 0) as client_rect says. cairo_restore undoes clip and
        // origin.
        cairo_rectangle(cr, area.left + 1, area.top + 1, area.width() - 2, area.height() - 2);
        cairo_clip(cr);
        cairo_translate(cr, area.left + 1, area.top + 1);
        paint(Window::screen, cr);
        cairo_restore(cr);
    }
}

void DesktopPlatform::paint(Window window, cairo_t* cr) {
    // draw_text and stretch_pixels draw only through this pointer, so outside WM_PAINT they do
    // nothing.
    painting = cr;
    deliver(window, WM_PAINT);
    painting = nullptr;
}

void DesktopPlatform::draw_text(const Rect& rect, const std::string& text, uint32_t text_rgb,
                                uint32_t background_rgb) {
    if (painting) paint_text(painting, font, rect, text, text_rgb, background_rgb);
}

void DesktopPlatform::stretch_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                                     int32_t dest_height) {
    if (painting) paint_pixels(painting, pixels, width, height, dest_width, dest_height);
}

// --- menus --------------------------------------------------------------------------------

void DesktopPlatform::check_menu_item(uint32_t id, bool checked) {
    if (menu_bar) menu_bar->check(id, checked);
}

void DesktopPlatform::enable_menu_item(uint32_t id, bool enabled) {
    if (menu_bar) menu_bar->enable(id, enabled);
}

void DesktopPlatform::set_menu_item_text(uint32_t id, const std::string& text) {
    if (menu_bar) menu_bar->set_text(id, text);
}

void DesktopPlatform::open_menu_bar() {
    if (!menu_bar || !main_alive) return;
    take_focus_for_modal();
    menu_bar->open_first_menu();
}

void DesktopPlatform::show_menu_item(uint32_t id, bool shown) {
    if (menu_bar) menu_bar->show(id, shown);
}

std::string DesktopPlatform::clipboard_text() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (!text) return {};
    std::string result(text);
    g_free(text);
    return result;
}

void DesktopPlatform::on_menu_command(uint32_t id) { deliver(Window::main, WM_COMMAND, id); }

// --- keys, focus, drops, closing ----------------------------------------------------------

std::optional<uint32_t> DesktopPlatform::accelerator_command(uint32_t keyval, uint8_t virtual_key,
                                                             uint32_t modifiers) const {
    const bool alt = modifiers & GDK_MOD1_MASK;
    if (modifiers & GDK_CONTROL_MASK) return std::nullopt;
    for (const Accelerator& accelerator : main_description.accelerators) {
        if (accelerator.alt != alt) continue;
        // A character accelerator takes what the key types, Shift included, so Shift is not tested
        // for it; a virtual-key accelerator is refused with Shift held. Alt must match exactly for
        // both.
        const bool matches = accelerator.kind == Accelerator::Key::character
                                 ? gdk_keyval_to_unicode(keyval) == accelerator.key
                                 : virtual_key == accelerator.key && !(modifiers & GDK_SHIFT_MASK);
        if (matches) return accelerator.command;
    }
    return std::nullopt;
}

void DesktopPlatform::on_key(uint32_t keyval, uint16_t hardware_keycode, uint32_t modifiers, bool down) {
    const uint8_t virtual_key = keys.virtual_key(hardware_keycode, keyval);
    // Updated before the message goes out, so code that handles the message sees the new state.
    if (keys.is_right_shift(hardware_keycode, keyval)) right_shift = down;
    // An accelerator swallows only the key-down; the key-up still goes to the procedure as a key
    // message.
    if (down) {
        if (std::optional<uint32_t> command = accelerator_command(keyval, virtual_key, modifiers)) {
            deliver(Window::main, WM_COMMAND, *command);
            return;
        }
    }
    // Tested after the accelerators, since a character accelerator needs no virtual key.
    if (virtual_key == 0) return;
    // GDK's modifiers show the state before the event, so the press of Alt itself has to be
    // recognized by its virtual key.
    const bool system_key = (modifiers & GDK_MOD1_MASK) || virtual_key == VK_MENU;
    const uint32_t id = system_key ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    deliver(Window::main, id, virtual_key);
}

void DesktopPlatform::on_focus_out() {
    // A key-up after the focus is gone arrives elsewhere, so the flag would stay set.
    right_shift = false;
    deliver(Window::main, WM_KILLFOCUS);
}

// Posted, as the desktop system posts it: the drop has finished before the file is used.
void DesktopPlatform::on_drop(const std::string& uri_list) {
    // Only the first local file of the list is used; a drop without one posts nothing.
    if (std::optional<std::string> path = first_local_file(uri_list)) {
        post_message({Window::main, WM_DROPFILES, 0, 0, *path});
    }
}

void DesktopPlatform::on_close_button() { deliver(Window::main, WM_CLOSE); }

void DesktopPlatform::on_signal() {
    // A dialog holds control in its own nested loop; ending it first lets control return to the
    // loop that takes the posted WM_CLOSE.
    modals.cancel_all();
    if (main_alive) post_message({Window::main, WM_CLOSE});
}

// --- dialogs ------------------------------------------------------------------------------

GtkWidget* DesktopPlatform::dialog_parent(Window owner) const {
    if (owner == Window::tool && tool) return tool->window;
    return owner == Window::main && main_alive ? main_window : nullptr;
}

// Without a window manager, and with some, the main window is told of no focus change when a
// modal opens over it, and the release of a key held then goes to the modal.
void DesktopPlatform::take_focus_for_modal() { on_focus_out(); }

int32_t DesktopPlatform::run_dialog(const DialogDescription& description, Window owner, DialogProcedure procedure) {
    take_focus_for_modal();
    GtkWidget* parent = dialog_parent(owner);
    return run_modal_dialog(description, owner, parent ? GTK_WINDOW(parent) : nullptr, icon, procedure, modals);
}

Answer DesktopPlatform::message_box(Window owner, const std::string& text, const std::string& caption,
                                    Buttons buttons, Icon box_icon) {
    take_focus_for_modal();
    GtkWidget* parent = dialog_parent(owner);
    return run_message_box(parent ? GTK_WINDOW(parent) : nullptr, text, caption, buttons, box_icon, modals);
}

bool DesktopPlatform::open_file_dialog(FileDialog& dialog) {
    take_focus_for_modal();
    GtkWidget* parent = dialog_parent(dialog.owner);
    return run_file_chooser(dialog, false, parent ? GTK_WINDOW(parent) : nullptr, modals);
}

bool DesktopPlatform::save_file_dialog(FileDialog& dialog) {
    take_focus_for_modal();
    GtkWidget* parent = dialog_parent(dialog.owner);
    return run_file_chooser(dialog, true, parent ? GTK_WINDOW(parent) : nullptr, modals);
}

// --- wave output --------------------------------------------------------------------------

bool DesktopPlatform::wave_open(const WaveFormat& format) {
    if (wave.open(format)) return true;
    if (!told_no_sound) {
        const std::string& why = wave.open_failure();
        std::fprintf(stderr, "%s: no sound device%s%s%s; running silent\n", PROGRAM_NAME, why.empty() ? "" : " (",
                     why.c_str(), why.empty() ? "" : ")");
        told_no_sound = true;
    }
    return false;
}

bool DesktopPlatform::wave_prepare(WaveBuffer& buffer) { return wave.prepare(buffer); }

bool DesktopPlatform::wave_write(WaveBuffer& buffer) { return wave.write(buffer); }

bool DesktopPlatform::wave_unprepare(WaveBuffer& buffer) { return wave.unprepare(buffer); }

// The returned buffers' notices are posted at once, so that a close right after finds none out.
WaveResult DesktopPlatform::wave_reset() {
    const WaveResult result = wave.reset();
    post_finished_wave_buffers();
    return result;
}

WaveResult DesktopPlatform::wave_close() {
    // Buffers finished since the last poll get their notice before the device is closed.
    post_finished_wave_buffers();
    return wave.close();
}

}  // namespace platform
