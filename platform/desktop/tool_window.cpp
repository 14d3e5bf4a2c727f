// The desktop platform's second top-level window: a GTK window of its own with a row of buttons
// above a drawing area; its keys, clicks, buttons and close button become messages to its
// procedure, and its painting goes through the same text and picture drawing as the main
// window's.
#include <gtk/gtk.h>

#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/painter.h"

namespace platform {

using namespace desktop;

bool DesktopPlatform::create_tool_window(const ToolWindowDescription& description, WindowProcedure procedure) {
    if (tool) return false;
    tool.emplace();
    tool->description = description;
    tool->procedure = std::move(procedure);

    tool->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(tool->window);
    gtk_window_set_title(window, description.title.c_str());
    gtk_window_set_resizable(window, FALSE);
    if (icon) gtk_window_set_icon(window, icon);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    for (const ToolButton& button : description.buttons) {
        GtkWidget* widget = gtk_button_new_with_label(button.text.c_str());
        // The keys stay with the window, never with a button.
        gtk_widget_set_can_focus(widget, FALSE);
        g_object_set_data(G_OBJECT(widget), "command", GUINT_TO_POINTER(button.id));
        g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkWidget* clicked, DesktopPlatform* self) {
                             const auto id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(clicked), "command"));
                             self->deliver(Window::tool, WM_COMMAND, id);
                         }),
                         this);
        gtk_box_pack_start(GTK_BOX(buttons), widget, FALSE, FALSE, 0);
    }
    tool->client = gtk_drawing_area_new();
    gtk_widget_set_size_request(tool->client, description.client_width, description.client_height);
    gtk_widget_add_events(tool->client, GDK_BUTTON_PRESS_MASK);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_box_pack_start(GTK_BOX(column), buttons, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), tool->client, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(tool->window), column);

    g_signal_connect_swapped(tool->client, "draw", G_CALLBACK(+[](DesktopPlatform* self, cairo_t* cr) {
                                 self->on_tool_draw(cr);
                                 return TRUE;
                             }),
                             this);
    g_signal_connect(tool->client, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, DesktopPlatform* self) -> gboolean {
                         if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
                         const auto x = static_cast<uint16_t>(event->x);
                         const auto y = static_cast<uint16_t>(event->y);
                         self->deliver(Window::tool, WM_LBUTTONDOWN, 0, static_cast<intptr_t>(y) << 16 | x);
                         return TRUE;
                     }),
                     this);
    auto key_handler = +[](GtkWidget*, GdkEventKey* event, DesktopPlatform* self) -> gboolean {
        self->on_tool_key(event->keyval, event->hardware_keycode, event->type == GDK_KEY_PRESS);
        return TRUE;
    };
    g_signal_connect(tool->window, "key-press-event", G_CALLBACK(key_handler), this);
    g_signal_connect(tool->window, "key-release-event", G_CALLBACK(key_handler), this);
    g_signal_connect_swapped(tool->window, "delete-event", G_CALLBACK(+[](DesktopPlatform* self) {
                                 self->deliver(Window::tool, WM_CLOSE);
                                 return TRUE;
                             }),
                             this);

    deliver(Window::tool, WM_CREATE);
    // Beside the main window rather than over it, where the desktop leaves that to us.
    if (main_window) {
        gint x = 0;
        gint y = 0;
        gint width = 0;
        gint height = 0;
        gtk_window_get_position(GTK_WINDOW(main_window), &x, &y);
        gtk_window_get_size(GTK_WINDOW(main_window), &width, &height);
        gtk_window_move(window, x + width + 8, y);
    }
    gtk_widget_show_all(tool->window);
    return true;
}

void DesktopPlatform::destroy_tool_window() {
    if (!tool) return;
    deliver(Window::tool, WM_DESTROY);
    // The procedure may be running this very call: dispatch_message holds a copy of it.
    GtkWidget* gone = tool->window;
    tool.reset();
    gtk_widget_destroy(gone);
}

void DesktopPlatform::on_tool_draw(cairo_t* cr) {
    set_source_rgb(cr, tool->description.background_rgb);
    cairo_paint(cr);
    painting = cr;
    deliver(Window::tool, WM_PAINT);
    painting = nullptr;
}

// The keys as virtual-key codes, and what they type as characters.
void DesktopPlatform::on_tool_key(uint32_t keyval, uint16_t hardware_keycode, bool down) {
    const uint8_t virtual_key = keys.virtual_key(hardware_keycode, keyval);
    if (virtual_key != 0) deliver(Window::tool, down ? WM_KEYDOWN : WM_KEYUP, virtual_key);
    const gunichar character = gdk_keyval_to_unicode(keyval);
    if (down && character >= 0x20 && character < 0x7F) deliver(Window::tool, WM_CHAR, character);
}

void DesktopPlatform::draw_picture(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                                   int32_t scale) {
    if (painting) paint_picture(painting, x, y, pixels, width, height, scale);
}

}  // namespace platform
