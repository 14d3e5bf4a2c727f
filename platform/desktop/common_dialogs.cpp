/*
 * Builds a GTK dialog for each request, runs it in a nested main loop and turns the response into
 * an answer. While the loop runs, a ModalStack scope holds a closure that can end the dialog from
 * outside. FileDialog carries the wishes in and the chosen path out.
 */
#include "platform/desktop/common_dialogs.h"

#include <gtk/gtk.h>

#include <cctype>
#include <filesystem>
#include <sstream>

namespace platform::desktop {

namespace {

void add_filters(GtkFileChooser* chooser, const FileDialog& dialog) {
    for (const auto& [description, patterns] : dialog.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, description.c_str());
        std::istringstream list(patterns);
        // Patterns are separated by semicolons; a doubled one gives an empty piece, which is
        // skipped.
        for (std::string pattern; std::getline(list, pattern, ';');) {
            if (!pattern.empty()) gtk_file_filter_add_pattern(filter, chooser_pattern(pattern).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

// The chooser opens in the initial folder, or in the folder of the current file, and proposes
// the current file.
void set_start(GtkFileChooser* chooser, const FileDialog& dialog, bool save) {
    const std::filesystem::path current(dialog.file_name);
    std::filesystem::path folder(dialog.initial_directory);
    if (folder.empty() && current.has_parent_path()) folder = current.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        // Made absolute for GTK, with an error code in place of an exception; on failure the
        // chooser picks its own folder.
        folder = std::filesystem::absolute(folder, error);
        if (!error) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    }
    const std::string name = current.filename().string();
    if (name.empty()) return;
    // A file to be saved need not exist, so only its name is proposed, while the open chooser
    // selects the file itself if it is there.
    if (save) {
        gtk_file_chooser_set_current_name(chooser, name.c_str());
    } else if (std::filesystem::is_regular_file(current, error)) {
        gtk_file_chooser_set_filename(chooser, std::filesystem::absolute(current, error).c_str());
    }
}

}  // namespace

std::string chooser_pattern(const std::string& pattern) {
    // As a glob this would leave out names without a dot.
    if (pattern == "*.*") return "*";
    std::string glob;
    // "*.d88" becomes "*.[dD]88": each letter turns into a two-letter set, and wildcards, digits
    // and dots stay.
    for (char c : pattern) {
        const auto letter = static_cast<unsigned char>(c);
        if (std::isalpha(letter)) {
            glob += '[';
            glob += static_cast<char>(std::tolower(letter));
            glob += static_cast<char>(std::toupper(letter));
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

Answer run_message_box(GtkWindow* parent, const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, ModalStack& modals) {
    // The text goes through "%s" so that a percent sign in it is not taken as a format.
    GtkWidget* box = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            icon == Icon::exclamation ? GTK_MESSAGE_WARNING : GTK_MESSAGE_OTHER,
                                            buttons == Buttons::yes_no ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
                                            text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gint response = GTK_RESPONSE_NONE;
    {
        // The block ends the scope before the box is destroyed, since the closure holds the bare
        // pointer.
        ModalStack::Scope scope(modals, [box] { gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT); });
        response = gtk_dialog_run(GTK_DIALOG(box));
    }
    gtk_widget_destroy(box);
    if (buttons == Buttons::ok) return Answer::ok;
    // Escape, the close button and a cancelled box all count as No.
    return response == GTK_RESPONSE_YES ? Answer::yes : Answer::no;
}

bool run_file_chooser(FileDialog& dialog, bool save, GtkWindow* parent, ModalStack& modals) {
    GtkWidget* widget = gtk_file_chooser_dialog_new(
        dialog.title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    add_filters(chooser, dialog);
    set_start(chooser, dialog, save);
    gint response = GTK_RESPONSE_NONE;
    {
        ModalStack::Scope scope(modals, [widget] { gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL); });
        response = gtk_dialog_run(GTK_DIALOG(widget));
    }
    bool chosen = false;
    if (response == GTK_RESPONSE_ACCEPT) {
        // GTK can accept without a local path and answer null; file_name then stays as it was. The
        // string is the caller's to free.
        if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
            dialog.file_name = path;
            chosen = true;
            g_free(path);
        }
    }
    gtk_widget_destroy(widget);
    return chosen;
}

}  // namespace platform::desktop
