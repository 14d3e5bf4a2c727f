/*
 * Builds a GTK window from a dialog description, converting its dialog units to pixels, and runs
 * it in a nested main loop until the dialog ends. Buttons, Enter, Escape and the close button go
 * through command() to the dialog procedure as WM_COMMAND, and slider moves reach it as
 * WM_HSCROLL. The procedure answers by calling back into the DialogWindow methods, and its call to
 * end() stops the loop and sets the result. Initialization comes first: WM_INITDIALOG is sent
 * while the window is still hidden.
 */
#include "platform/desktop/modal_dialog.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/desktop/dialog_units.h"
#include "platform/desktop/menu_bar.h"

namespace platform::desktop {

namespace {

// Widgets carry their control id under this key, so that the handlers, which capture nothing, can
// tell which control fired.
constexpr const char* CONTROL_ID_KEY = "pellanvortix-control-id";

// The dialog font's base units: the average width of the Latin letters and the line height.
DialogBaseUnits measure_base_units(GtkWidget* dialog) {
    constexpr const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::unique_ptr<PangoLayout, decltype(&g_object_unref)> layout(gtk_widget_create_pango_layout(dialog, letters),
                                                                   &g_object_unref);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    // The string has 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds it: 400 pixels give 15, then 16 / 2 = 8.
    return {(width / 26 + 1) / 2, height};
}

// The GTK handlers and the modal scope keep a plain pointer to this object, so it must not be
// copied or moved while the window exists.
class GtkDialogWindow final : public DialogWindow {
public:
    GtkDialogWindow(const DialogDescription& description, Window dialog_owner, GtkWindow* parent, GdkPixbuf* icon,
                    const DialogProcedure& dialog_procedure)
        : owner(dialog_owner), procedure(dialog_procedure), loop(g_main_loop_new(nullptr, FALSE), &g_main_loop_unref) {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window), description.caption.c_str());
        gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
        // With resizing off the window takes the size its layout requests, which keeps width and
        // height valid for window_rect().
        gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
        gtk_window_set_modal(GTK_WINDOW(window), TRUE);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
        if (parent) {
            gtk_window_set_transient_for(GTK_WINDOW(window), parent);
            gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
            // Serves as the dialog's position until it is mapped, so a procedure that calls
            // window_rect() during WM_INITDIALOG gets the parent's corner.
            gtk_window_get_position(parent, &position_x, &position_y);
        }
        // Measured on the new window itself so that the font is the one its style gives. With a
        // base of 7 by 16, a dialog of 200 by 100 units becomes 350 by 200 pixels.
        const DialogBaseUnits base = measure_base_units(window);
        width = dialog_x_to_pixels(description.width, base);
        height = dialog_y_to_pixels(description.height, base);
        GtkWidget* layout = gtk_fixed_new();
        gtk_widget_set_size_request(layout, width, height);
        gtk_container_add(GTK_CONTAINER(window), layout);
        for (const DialogControl& control : description.controls) {
            GtkWidget* widget = make_control(control, icon);
            gtk_widget_set_size_request(widget, dialog_x_to_pixels(control.width, base),
                                        dialog_y_to_pixels(control.height, base));
            gtk_fixed_put(GTK_FIXED(layout), widget, dialog_x_to_pixels(control.x, base),
                          dialog_y_to_pixels(control.y, base));
        }
        // Handlers connected to the window run before GTK passes the key to the focused widget, so
        // returning TRUE there keeps the key from it.
        g_signal_connect(window, "key-press-event", G_CALLBACK(&GtkDialogWindow::on_key), this);
        g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, GtkDialogWindow* self) {
                             self->command(IDCANCEL);
                             // TRUE stops GTK from destroying the window. The close button is only
                             // a request, and the dialog stays open if the procedure does not call
                             // end().
                             return TRUE;
                         }),
                         this);
    }
    ~GtkDialogWindow() { gtk_widget_destroy(window); }
    GtkDialogWindow(const GtkDialogWindow&) = delete;
    GtkDialogWindow& operator=(const GtkDialogWindow&) = delete;

    int32_t run(ModalStack& modals) {
        procedure(*this, {owner, WM_INITDIALOG});
        // Quitting a loop that is not yet running has no effect on a later run, so without this
        // test a dialog ended during WM_INITDIALOG would open and wait.
        if (ended) return end_code;
        // Lets the dialog be cancelled from outside. The procedure gets its usual IDCANCEL first;
        // if it does not end the dialog, the end is forced. The scope closes when run() returns,
        // before the object is destroyed, so the callback cannot outlive `this`.
        ModalStack::Scope scope(modals, [this] {
            command(IDCANCEL);
            if (!ended) end(IDCANCEL);
        });
        gtk_widget_show_all(window);
        if (default_button) gtk_widget_grab_focus(default_button);
        // Blocks here while desktop events are still dispatched from the default main context,
        // until end() quits the loop.
        g_main_loop_run(loop.get());
        return end_code;
    }

    // An unknown id gives a null widget, which fails both type tests, so nothing happens. Only
    // button text is converted for mnemonics; label text is shown literally.
    void set_item_text(int32_t id, const std::string& text) override {
        GtkWidget* widget = control(id);
        if (GTK_IS_LABEL(widget)) gtk_label_set_text(GTK_LABEL(widget), text.c_str());
        if (GTK_IS_BUTTON(widget)) gtk_button_set_label(GTK_BUTTON(widget), MenuBar::mnemonic_label(text).c_str());
    }
    void set_slider_range(int32_t id, int32_t minimum, int32_t maximum) override {
        Slider* slider = find_slider(id);
        if (!slider) return;
        slider->minimum = minimum;
        // Keeps the range from being inverted: a call with 10 and 5 gives 10 to 10.
        slider->maximum = std::max(minimum, maximum);
        // Narrowing the range can clamp the current value, and that would otherwise be reported as
        // a user's move.
        silently(*slider, [&] { gtk_range_set_range(GTK_RANGE(slider->widget), minimum, slider->maximum); });
        // The marks are computed from the range, so they are rebuilt whenever it changes.
        show_marks(*slider);
    }
    void set_slider_tick_frequency(int32_t id, int32_t frequency) override {
        Slider* slider = find_slider(id);
        if (!slider) return;
        slider->tick_frequency = frequency;
        show_marks(*slider);
    }
    void set_slider_position(int32_t id, int32_t position) override {
        Slider* slider = find_slider(id);
        if (slider) silently(*slider, [&] { gtk_range_set_value(GTK_RANGE(slider->widget), position); });
    }
    void set_slider_page_size(int32_t id, int32_t size) override {
        Slider* slider = find_slider(id);
        // The arrow keys step by 1, and `size` applies to page steps. The value itself does not
        // change, so no handler has to be blocked.
        if (slider) gtk_range_set_increments(GTK_RANGE(slider->widget), 1, size);
    }
    int32_t slider_position(int32_t id) override {
        Slider* slider = find_slider(id);
        // GTK keeps the value as a double, hence the rounding. An unknown id reads as 0.
        return slider ? static_cast<int32_t>(std::lround(gtk_range_get_value(GTK_RANGE(slider->widget)))) : 0;
    }
    Rect window_rect() override {
        // The user can drag a mapped window, so its position is read afresh; before mapping, the
        // stored position stands. At 100, 80 with a size of 350 by 200 the result is 100, 80, 450,
        // 280.
        if (gtk_widget_get_mapped(window)) gtk_window_get_position(GTK_WINDOW(window), &position_x, &position_y);
        return {position_x, position_y, position_x + width, position_y + height};
    }
    void move(int32_t x, int32_t y) override {
        position_x = x;
        position_y = y;
        gtk_window_move(GTK_WINDOW(window), x, y);
    }
    // Only records the code and asks the loop to stop. The window and controls stay valid until
    // run_modal_dialog returns, so the procedure may go on using them, and a second call replaces
    // the code.
    void end(int32_t code) override {
        end_code = code;
        ended = true;
        g_main_loop_quit(loop.get());
    }

private:
    // Beside its widget, a slider keeps the handler id that silently() blocks and the numbers
    // show_marks() needs to redraw the ticks.
    struct Slider {
        GtkWidget* widget = nullptr;
        unsigned long changed_handler = 0;
        int32_t minimum = 0;
        int32_t maximum = 0;
        int32_t tick_frequency = 0;
    };

    GtkWidget* make_control(const DialogControl& control, GdkPixbuf* icon) {
        GtkWidget* widget = nullptr;
        // Set when the widget that takes the text is not the one that gets placed: a value box
        // puts the frame in the layout, while its id leads to the label inside.
        GtkWidget* addressed = nullptr;
        switch (control.kind) {
            case ControlKind::static_text:
                widget = gtk_label_new(control.text.c_str());
                gtk_label_set_xalign(GTK_LABEL(widget), 0);
                gtk_label_set_yalign(GTK_LABEL(widget), 0);
                break;
            case ControlKind::centered_text:
                widget = gtk_label_new(control.text.c_str());
                gtk_label_set_yalign(GTK_LABEL(widget), 0);
                break;
            case ControlKind::value_box:
                addressed = gtk_label_new(control.text.c_str());
                widget = gtk_frame_new(nullptr);
                gtk_frame_set_shadow_type(GTK_FRAME(widget), GTK_SHADOW_IN);
                gtk_container_add(GTK_CONTAINER(widget), addressed);
                break;
            case ControlKind::icon:
                widget = icon ? gtk_image_new_from_pixbuf(icon) : gtk_image_new();
                gtk_widget_set_valign(widget, GTK_ALIGN_START);
                break;
            case ControlKind::push_button:
            case ControlKind::default_push_button:
                widget = make_button(control);
                break;
            case ControlKind::slider:
                widget = make_slider(control);
                break;
        }
        // Controls with a negative id are placed but cannot be looked up later.
        if (control.id >= 0) controls[control.id] = addressed ? addressed : widget;
        return widget;
    }

    GtkWidget* make_button(const DialogControl& control) {
        GtkWidget* button = gtk_button_new_with_mnemonic(MenuBar::mnemonic_label(control.text).c_str());
        g_object_set_data(G_OBJECT(button), CONTROL_ID_KEY, GINT_TO_POINTER(control.id));
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkWidget* widget, GtkDialogWindow* self) {
                             self->command(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), CONTROL_ID_KEY)));
                         }),
                         this);
        if (control.kind == ControlKind::default_push_button) {
            // GTK accepts only a widget that can be default, so this has to precede
            // gtk_window_set_default.
            gtk_widget_set_can_default(button, TRUE);
            gtk_window_set_default(GTK_WINDOW(window), button);
            // run() gives this button the focus, and on_key clicks it for Enter.
            default_button = button;
        }
        return button;
    }

    GtkWidget* make_slider(const DialogControl& control) {
        GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
        gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
        gtk_scale_set_digits(GTK_SCALE(scale), 0);
        // Makes a drag settle on whole values, in line with the integer positions of the
        // DialogWindow interface.
        gtk_range_set_round_digits(GTK_RANGE(scale), 0);
        Slider& slider = sliders[control.id];
        slider.widget = scale;
        // Mirrors the range of 0 to 100 given to the scale above, so that ticks are right even if
        // the procedure sets no range.
        slider.maximum = 100;
        g_object_set_data(G_OBJECT(scale), CONTROL_ID_KEY, GINT_TO_POINTER(control.id));
        slider.changed_handler =
            g_signal_connect(scale, "value-changed", G_CALLBACK(+[](GtkWidget* widget, GtkDialogWindow* self) {
                                 const intptr_t id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), CONTROL_ID_KEY));
                                 // The message carries the control id in its last field and no
                                 // position; the procedure reads that with slider_position().
                                 self->procedure(*self, {self->owner, WM_HSCROLL, 0, id});
                             }),
                             this);
        return scale;
    }

    GtkWidget* control(int32_t id) const {
        auto found = controls.find(id);
        return found == controls.end() ? nullptr : found->second;
    }
    Slider* find_slider(int32_t id) {
        auto found = sliders.find(id);
        return found == sliders.end() ? nullptr : &found->second;
    }
    // A change made by the procedure is no move of the user's.
    template <typename Change>
    void silently(Slider& slider, Change change) {
        // GTK emits "value-changed" inside the call that changes the value, so blocking around
        // `change` is enough to hide it from the procedure.
        g_signal_handler_block(slider.widget, slider.changed_handler);
        change();
        g_signal_handler_unblock(slider.widget, slider.changed_handler);
    }
    static void show_marks(Slider& slider) {
        gtk_scale_clear_marks(GTK_SCALE(slider.widget));
        // Besides meaning no ticks, this guards the loop, which would not advance with a frequency
        // of 0.
        if (slider.tick_frequency <= 0) return;
        // A range of 0 to 10 with a frequency of 4 gets marks at 0, 4 and 8; the maximum has one
        // only when a step lands on it.
        for (int32_t value = slider.minimum; value <= slider.maximum; value += slider.tick_frequency) {
            gtk_scale_add_mark(GTK_SCALE(slider.widget), value, GTK_POS_BOTTOM, nullptr);
        }
    }

    // Does not close anything by itself: whether a command ends the dialog is up to the procedure.
    void command(int32_t id) { procedure(*this, {owner, WM_COMMAND, static_cast<uintptr_t>(id)}); }

    static gboolean on_key(GtkWidget*, GdkEventKey* event, GtkDialogWindow* self) {
        switch (event->keyval) {
            case GDK_KEY_Escape:
                self->command(IDCANCEL);
                return TRUE;
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
            case GDK_KEY_ISO_Enter: {
                // A focused button takes Enter itself; elsewhere Enter is the default button.
                if (GTK_IS_BUTTON(gtk_window_get_focus(GTK_WINDOW(self->window)))) return FALSE;
                if (self->default_button) {
                    // Goes through the "clicked" handler, so Enter and a mouse click reach the
                    // procedure by the same path.
                    gtk_button_clicked(GTK_BUTTON(self->default_button));
                } else {
                    // IDOK is sent even if no control has that id.
                    self->command(IDOK);
                }
                return TRUE;
            }
            default:
                return FALSE;
        }
    }

    Window owner;
    // A reference, not a copy: the caller's procedure has to outlive the dialog, which holds
    // because run_modal_dialog returns only when the dialog is done.
    const DialogProcedure& procedure;
    std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop;
    GtkWidget* window = nullptr;
    GtkWidget* default_button = nullptr;
    // Plain pointers: the window owns the widgets and destroys them with itself.
    std::map<int32_t, GtkWidget*> controls;
    std::map<int32_t, Slider> sliders;
    int32_t width = 0;
    int32_t height = 0;
    int position_x = 0;
    int position_y = 0;
    bool ended = false;
    // The result if the loop stops without end() having been called.
    int32_t end_code = IDCANCEL;
};

}  // namespace

// Blocks until the dialog ends and returns its code. The dialog lives on this stack frame, so its
// window is destroyed before the caller continues. `parent` and `icon` may be null, which leaves
// the dialog without a transient parent or its icon control blank.
int32_t run_modal_dialog(const DialogDescription& description, Window owner, GtkWindow* parent, GdkPixbuf* icon,
                         const DialogProcedure& procedure, ModalStack& modals) {
    GtkDialogWindow dialog(description, owner, parent, icon, procedure);
    return dialog.run(modals);
}

}  // namespace platform::desktop
