// The program's own settings file "pellanvortix.conf" of any content, read, written and read
// again, as the program does from one run to the next.
// What must hold: at most ten recent tapes, each once; each warning is one line; the text
// written reads back without a warning to the same settings, and writing those gives the same
// text.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"
#include "host/app_settings.h"

namespace fuzz {

int run_app_settings_input(const uint8_t* bytes, size_t count) {
    const AppSettingsRead read = parse_app_settings({reinterpret_cast<const char*>(bytes), count});
    const std::vector<std::string>& tapes = read.settings.recent_tapes;
    check(tapes.size() <= MOST_RECENT_TAPES, "at most ten recent tapes are kept");
    for (auto tape = tapes.begin(); tape != tapes.end(); ++tape) {
        check(std::find(tape + 1, tapes.end(), *tape) == tapes.end(), "each recent tape is kept once");
    }
    for (const std::string& warning : read.warnings) {
        check(!warning.empty() && warning.find('\n') == std::string::npos, "a warning is one line");
    }

    const std::string written = app_settings_text(read.settings);
    const AppSettingsRead again = parse_app_settings(written);
    check(again.warnings.empty(), "the file written reads without a warning");
    check(again.settings == read.settings, "the file written reads as the settings it was written from");
    check(app_settings_text(again.settings) == written, "those settings are written the same again");
    return 0;
}

}  // namespace fuzz
