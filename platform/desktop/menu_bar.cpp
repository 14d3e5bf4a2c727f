#include "platform/desktop/menu_bar.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform::desktop {

namespace {
// Names the slot on each item widget that holds its command id, letting one static handler serve
// all items.
constexpr const char* COMMAND_ID_KEY = "pellanvortix-command-id";
}  // namespace

MenuBar::MenuBar(const std::vector<MenuItem>& menu, Events menu_events) : events(std::move(menu_events)) {
    bar = gtk_menu_bar_new();
    add_items(bar, menu);
    g_signal_connect_swapped(bar, "deactivate", G_CALLBACK(+[](MenuBar* self) {
                                 if (self->events.menu_loop_ended) self->events.menu_loop_ended();
                             }),
                             this);
}

// "&Open_file && more" becomes "_Open__file & more". An '&' at the very end has nothing to mark
// and is kept as it is.
std::string MenuBar::mnemonic_label(const std::string& text) {
    std::string label;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                label += '&';
                ++i;
            } else {
                label += '_';
            }
        } else if (c == '_') {
            label += "__";
        } else {
            label += c;
        }
    }
    return label;
}

void MenuBar::add_items(GtkWidget* shell, const std::vector<MenuItem>& menu_items) {
    for (const MenuItem& item : menu_items) {
        // Children decide first: an item with children is a popup whatever its id, and one without
        // children is a separator if its id is 0.
        GtkWidget* widget = !item.items.empty()     ? make_popup(item)
                            : item.id == 0          ? gtk_separator_menu_item_new()
                                                    : make_item(item);
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
    }
}

GtkWidget* MenuBar::make_popup(const MenuItem& popup) {
    GtkWidget* widget = gtk_menu_item_new_with_mnemonic(mnemonic_label(popup.text).c_str());
    GtkWidget* menu = gtk_menu_new();
    // Recurses through add_items, so popups nest to any depth and nested ones report "show" too.
    add_items(menu, popup.items);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menu);
    g_signal_connect_swapped(menu, "show", G_CALLBACK(+[](MenuBar* self) {
                                 if (self->events.popup_opened) self->events.popup_opened();
                             }),
                             this);
    return widget;
}

// Every command item can carry a check mark, as on the desktop system the menus come from.
GtkWidget* MenuBar::make_item(const MenuItem& menu_item) {
    GtkWidget* widget = gtk_check_menu_item_new_with_mnemonic(mnemonic_label(menu_item.text).c_str());
    g_object_set_data(G_OBJECT(widget), COMMAND_ID_KEY, GUINT_TO_POINTER(menu_item.id));
    // Map references survive later insertions, and ids should be unique: a repeated id would
    // redirect the record to the newer widget.
    Item& item = items[menu_item.id];
    item.widget = widget;
    item.checked = menu_item.checked;
    item.activate_handler = g_signal_connect(widget, "activate", G_CALLBACK(&MenuBar::on_activate), this);
    // Needs the handler id stored just above, since it blocks that handler.
    show_check(item);
    gtk_widget_set_sensitive(widget, !menu_item.grayed);
    return widget;
}

// Setting the state of a check item runs its activation, which must not run the command.
void MenuBar::show_check(Item& item) {
    g_signal_handler_block(item.widget, item.activate_handler);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item.widget), item.checked);
    g_signal_handler_unblock(item.widget, item.activate_handler);
}

// GTK has already toggled the item by the time its handlers run: the recorded state is put back.
void MenuBar::on_activate(GtkWidget* widget, void* menu_bar) {
    auto* self = static_cast<MenuBar*>(menu_bar);
    const auto id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), COMMAND_ID_KEY));
    auto item = self->items.find(id);
    if (item == self->items.end()) return;
    // Comes before the command because the command may lead to forget_widgets(), which would
    // invalidate `item`; after this line only `id` is used.
    self->show_check(item->second);
    if (self->events.command) self->events.command(id);
}

// The record is updated first because show_check copies from it. Unknown ids are ignored.
void MenuBar::check(uint32_t id, bool checked) {
    auto item = items.find(id);
    if (item == items.end()) return;
    item->second.checked = checked;
    show_check(item->second);
}

// Nothing is recorded here: a click toggles the check mark but leaves sensitivity alone, so there
// is no state to restore.
void MenuBar::enable(uint32_t id, bool enabled) {
    auto item = items.find(id);
    if (item != items.end()) gtk_widget_set_sensitive(item->second.widget, enabled);
}

void MenuBar::set_text(uint32_t id, const std::string& text) {
    auto item = items.find(id);
    if (item == items.end()) return;
    gtk_menu_item_set_use_underline(GTK_MENU_ITEM(item->second.widget), TRUE);
    gtk_menu_item_set_label(GTK_MENU_ITEM(item->second.widget), mnemonic_label(text).c_str());
}

void MenuBar::show(uint32_t id, bool shown) {
    auto item = items.find(id);
    if (item != items.end()) gtk_widget_set_visible(item->second.widget, shown);
}

void MenuBar::open_first_menu() {
    if (bar) gtk_menu_shell_select_first(GTK_MENU_SHELL(bar), FALSE);
}

// Destroys nothing; it only drops the pointers, after which check() and enable() find no record
// and widget() is null.
void MenuBar::forget_widgets() {
    items.clear();
    bar = nullptr;
}

}  // namespace platform::desktop
