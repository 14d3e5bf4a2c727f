// The main window's menu bar, built from its description. Items are addressed by command id;
// their check and gray states change only through check() and enable(), never by a click, and
// a change made here never runs the item's command.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/platform.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::desktop {

class MenuBar {
public:
    struct Events {
        std::function<void(uint32_t id)> command;  // an item was chosen
        std::function<void()> popup_opened;        // a menu is about to show
        std::function<void()> menu_loop_ended;     // the menu bar gave up its grab
    };

    MenuBar(const std::vector<MenuItem>& menu, Events events);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    GtkWidget* widget() const { return bar; }
    void check(uint32_t id, bool checked);
    void enable(uint32_t id, bool enabled);
    void set_text(uint32_t id, const std::string& text);
    void show(uint32_t id, bool shown);
    // The first menu open and the bar taking the keyboard, as GTK's own F10 would.
    void open_first_menu();
    // The widgets are gone with their window: later calls change nothing.
    void forget_widgets();

    // '&' marks a mnemonic ("&&" a plain '&'); GTK marks it with '_', and a plain '_' doubles.
    static std::string mnemonic_label(const std::string& text);

private:
    struct Item {
        GtkWidget* widget = nullptr;
        unsigned long activate_handler = 0;
        bool checked = false;
    };

    void add_items(GtkWidget* shell, const std::vector<MenuItem>& items);
    GtkWidget* make_popup(const MenuItem& popup);
    GtkWidget* make_item(const MenuItem& item);
    void show_check(Item& item);
    static void on_activate(GtkWidget* widget, void* menu_bar);

    GtkWidget* bar = nullptr;
    Events events;
    std::map<uint32_t, Item> items;
};

}  // namespace platform::desktop
