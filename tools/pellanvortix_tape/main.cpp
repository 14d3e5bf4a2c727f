// pellanvortix-tape: lists the records of a tape, an MZT image or a WAV recording, and converts
// tapes between the two.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/runner/number_text.h"
#include "host/version.h"
#include "tools/pellanvortix_tape/convert_command.h"
#include "tools/pellanvortix_tape/info_command.h"
#include "tools/pellanvortix_tape/tape_tool.h"

namespace {

using namespace tape_tool;

constexpr const char* USAGE =
    "Usage: pellanvortix-tape info TAPE\n"
    "       pellanvortix-tape convert [--rate HZ] [--bits 8|16] IN OUT\n"
    "\n"
    "A tape is an MZT image (.mzt or .mzf) or a WAV recording (.wav).\n"
    "  info      lists the records: name, attribute, size, load and execution address;\n"
    "            for a recording also each block's place and the checksum of each copy\n"
    "  convert   an MZT image to a recording in the machine's tape format, or a recording\n"
    "            to an MZT image (or to a clean recording); OUT is written whole or not at all\n"
    "  --rate    the recording's sample rate, 22050 to 96000 (default 48000)\n"
    "  --bits    its sample size, 8 or 16 (default 8)\n"
    "\n"
    "Exit codes: 0 done, 1 the input cannot be read or converted or the output written,\n"
    "2 a bad command line.\n";

int usage_error(const std::string& message) {
    complain(message);
    std::fputs("Try 'pellanvortix-tape --help'.\n", stderr);
    return EXIT_USAGE;
}

// --rate and --bits, then IN and OUT.
int convert(const std::vector<std::string>& arguments) {
    tape_signal::EncoderOptions options;
    std::vector<std::string> paths;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument != "--rate" && argument != "--bits") {
            paths.push_back(argument);
            continue;
        }
        if (i + 1 == arguments.size()) return usage_error(argument + " needs a value");
        const std::optional<uint64_t> value = runner::parse_decimal(arguments[++i]);
        if (argument == "--rate") {
            if (!value || *value < tape_signal::LOWEST_SAMPLE_RATE || *value > tape_signal::HIGHEST_SAMPLE_RATE) {
                return usage_error("--rate wants 22050 to 96000, got '" + arguments[i] + "'");
            }
            options.sample_rate = static_cast<uint32_t>(*value);
        } else {
            if (!value || (*value != 8 && *value != 16)) return usage_error("--bits wants 8 or 16, got '" + arguments[i] + "'");
            options.bits = static_cast<uint16_t>(*value);
        }
    }
    if (paths.size() != 2) return usage_error("convert wants IN and OUT");
    return run_convert(paths[0], paths[1], options);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit then fails as on a full disk, which the output handles.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return usage_error("say info or convert");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h") {
        std::fputs(USAGE, stdout);
        return EXIT_DONE;
    }
    if (command == "--version") {
        std::fputs("pellanvortix-tape " PELLANVORTIX_VERSION "\n", stdout);
        return EXIT_DONE;
    }
    if (command == "info") {
        if (arguments.size() != 2) return usage_error("info wants one TAPE");
        return run_info(arguments[1]);
    }
    if (command == "convert") return convert(arguments);
    return usage_error("unknown command '" + command + "'");
}
