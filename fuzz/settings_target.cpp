// The settings file "ss.txt" of any length and content, read at start-up and written back at
// exit as the machine does, with the values the settings give in between.
// What must hold: each value the machine takes from the record is one it knows; the file
// written back is exactly the seven bytes of the record, ending in CR LF, with a volume digit.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "host/host_state.h"
#include "host/settings.h"

namespace fuzz {

int run_settings_input(const uint8_t* bytes, size_t count) {
    static const std::string directory = scratch_directory();
    host.settings = Settings{};
    write_scratch_file(directory + "ss.txt", bytes, count);

    load_settings(directory);
    const Settings& s = host.settings;
    check(s.volume_digit >= '0' && s.volume_digit <= '9', "the volume read is a digit");
    check(s.carriage_return == 0x0D && s.line_feed == 0x0A, "the record ends in CR LF");
    for (size_t i = 0; i < 4 && i < count; ++i) {
        check(reinterpret_cast<const uint8_t*>(&s)[i] == bytes[i], "the first four bytes are kept as the file holds them");
    }
    // As the machine applies the record: the volume comes from its digit.
    save_settings(s.volume_digit - '0');
    const std::vector<uint8_t> written = read_scratch_file(host.settings_path);
    const auto* record = reinterpret_cast<const uint8_t*>(&host.settings);
    check(written.size() == sizeof(Settings) && std::equal(written.begin(), written.end(), record),
          "the file written back is the seven bytes of the record");
    return 0;
}

}  // namespace fuzz
