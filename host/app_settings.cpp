#include "host/app_settings.h"

#include <algorithm>
#include <optional>

#include "host/key_names.h"
#include "host/whole_file.h"

namespace {

static_assert([] {
    for (size_t i = 0; i < APP_COMMAND_KEYS.size(); ++i) {
        if (APP_COMMAND_KEYS[i].command != static_cast<AppCommand>(i)) return false;
    }
    for (size_t i = 0; i < GAMEPAD_BUTTON_KEYS.size(); ++i) {
        if (GAMEPAD_BUTTON_KEYS[i].button != static_cast<GamepadButton>(i)) return false;
    }
    return true;
}(), "the key tables are in the order of their enums");

constexpr uint64_t LARGEST_FILE = uint64_t{1} << 20;
constexpr size_t MOST_LINE_WARNINGS = 10;
// A value quoted in a warning is cut to this many characters, so that the warning stays short.
constexpr size_t MOST_QUOTED = 40;
constexpr std::string_view BLANKS = " \t\r";
constexpr std::string_view COMMAND_PREFIX = "key.";
constexpr std::string_view GAMEPAD_PREFIX = "gamepad.";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool fits_on_a_line(const std::string& value) {
    return value.find('\n') == std::string::npos && trimmed(value) == value;
}

std::string quoted(std::string_view value) {
    std::string text = "'";
    text.append(value.substr(0, MOST_QUOTED));
    return text.append(value.size() > MOST_QUOTED ? "...'" : "'");
}

// The index of the table's entry of that name.
template <class Table>
std::optional<size_t> index_named(const Table& table, std::string_view name) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) return i;
    }
    return std::nullopt;
}

std::optional<bool> yes_or_no(std::string_view value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

// Reads one setting into settings; the reason when the line cannot be read.
std::optional<std::string> read_setting(AppSettings& settings, std::string_view name, std::string_view value) {
    const auto key_into = [&](uint8_t& key) -> std::optional<std::string> {
        const std::optional<uint8_t> code = key_code_of(value);
        if (!code) return "no key named " + quoted(value) + " (for " + std::string(name) + ")";
        key = *code;
        return std::nullopt;
    };
    const auto yes_no_into = [&](bool& flag) -> std::optional<std::string> {
        const std::optional<bool> answer = yes_or_no(value);
        if (!answer) return std::string(name) + " is yes or no, not " + quoted(value);
        flag = *answer;
        return std::nullopt;
    };
    if (name.starts_with(COMMAND_PREFIX)) {
        if (const auto i = index_named(APP_COMMAND_KEYS, name.substr(COMMAND_PREFIX.size()))) {
            return key_into(settings.command_keys[*i]);
        }
    } else if (name.starts_with(GAMEPAD_PREFIX)) {
        if (const auto i = index_named(GAMEPAD_BUTTON_KEYS, name.substr(GAMEPAD_PREFIX.size()))) {
            return key_into(settings.gamepad_keys[*i]);
        }
    } else if (name == "scale") {
        if (value.size() != 1 || value[0] < '0' || value[0] > '0' + LARGEST_SCALE) {
            return "scale is 0 to " + std::to_string(LARGEST_SCALE) + ", not " + quoted(value);
        }
        settings.scale = value[0] - '0';
        return std::nullopt;
    } else if (name == "fullscreen") {
        return yes_no_into(settings.fullscreen);
    } else if (name == "warp_on_tape_motor") {
        return yes_no_into(settings.warp_on_tape_motor);
    } else if (name == "states_folder") {
        settings.states_folder = value;
        return std::nullopt;
    } else if (name == "recent_tape") {
        if (value.empty()) return "recent_tape needs a path";
        // The file lists them newest first: a later mention of a tape, or an eleventh, is older.
        std::vector<std::string>& tapes = settings.recent_tapes;
        if (tapes.size() < MOST_RECENT_TAPES && std::find(tapes.begin(), tapes.end(), value) == tapes.end()) {
            tapes.emplace_back(value);
        }
        return std::nullopt;
    }
    return "no setting named " + quoted(name);
}

template <class Table>
void add_changed_keys(std::string& text, std::string_view prefix, const Table& table,
                      const std::array<uint8_t, std::tuple_size_v<Table>>& keys) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (keys[i] != table[i].default_key) {
            text += std::string(prefix) + std::string(table[i].name) + " = " + key_name(keys[i]) + "\n";
        }
    }
}

}  // namespace

void remember_tape(AppSettings& settings, const std::string& path) {
    std::vector<std::string>& tapes = settings.recent_tapes;
    tapes.erase(std::remove(tapes.begin(), tapes.end(), path), tapes.end());
    tapes.insert(tapes.begin(), path);
    if (tapes.size() > MOST_RECENT_TAPES) tapes.resize(MOST_RECENT_TAPES);
}

AppSettingsRead parse_app_settings(std::string_view text) {
    AppSettingsRead read;
    size_t skipped = 0;
    size_t line_number = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        ++line_number;
        if (line.empty() || line.front() == '#') continue;

        const size_t equals = line.find('=');
        std::optional<std::string> reason;
        if (equals == std::string_view::npos) {
            reason = "no '=' in it (a setting is name = value)";
        } else {
            reason = read_setting(read.settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
        }
        if (!reason) continue;
        if (++skipped <= MOST_LINE_WARNINGS) {
            read.warnings.push_back(std::string(APP_SETTINGS_FILE_NAME) + " line " + std::to_string(line_number) +
                                    ": " + *reason);
        }
    }
    if (skipped > MOST_LINE_WARNINGS) {
        read.warnings.push_back(std::string(APP_SETTINGS_FILE_NAME) + ": " +
                                std::to_string(skipped - MOST_LINE_WARNINGS) + " more lines skipped");
    }
    return read;
}

AppSettingsRead read_app_settings(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    switch (read_whole_file(path, LARGEST_FILE, bytes, error)) {
        case FileRead::read:
            return parse_app_settings({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        case FileRead::missing:
            return {};
        case FileRead::refused:
            break;
    }
    return {AppSettings{}, {error + "; the defaults are used"}};
}

std::string app_settings_text(const AppSettings& settings) {
    const AppSettings defaults;
    std::string text =
        "# Pellanvortix's own settings (the machine's are in ss.txt): one a line, name = value.\n"
        "# What is not here has its default. Written by the program, which keeps no comments.\n";
    add_changed_keys(text, COMMAND_PREFIX, APP_COMMAND_KEYS, settings.command_keys);
    add_changed_keys(text, GAMEPAD_PREFIX, GAMEPAD_BUTTON_KEYS, settings.gamepad_keys);
    if (settings.scale != defaults.scale) text += "scale = " + std::to_string(settings.scale) + "\n";
    const auto yes_or_no_line = [&](const char* name, bool flag, bool default_flag) {
        if (flag != default_flag) text += std::string(name) + " = " + (flag ? "yes" : "no") + "\n";
    };
    yes_or_no_line("fullscreen", settings.fullscreen, defaults.fullscreen);
    yes_or_no_line("warp_on_tape_motor", settings.warp_on_tape_motor, defaults.warp_on_tape_motor);
    if (!settings.states_folder.empty() && fits_on_a_line(settings.states_folder)) {
        text += "states_folder = " + settings.states_folder + "\n";
    }
    for (const std::string& tape : settings.recent_tapes) {
        if (!tape.empty() && fits_on_a_line(tape)) text += "recent_tape = " + tape + "\n";
    }
    return text;
}

bool write_app_settings(const std::string& path, const AppSettings& settings, std::string& error) {
    const std::string text = app_settings_text(settings);
    return write_file_atomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}
