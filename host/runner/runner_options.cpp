#include "host/runner/runner_options.h"

#include "host/runner/number_text.h"

namespace runner {

namespace {

// More frames than this would overflow the frame loop's 32-bit frame counter.
constexpr int64_t max_frames = 1'000'000'000;

// Splits at the first two colons only, so a file name may itself contain colons. The request is
// filled only once both numbers have passed their range checks, which keeps the narrowing casts
// lossless.
std::string parse_dump(const std::string& text, DumpRequest& dump) {
    const std::string bad = "--dump wants ADDR:LEN or ADDR:LEN:FILE in hex, got '" + text + "'";
    auto first = text.find(':');
    if (first == std::string::npos) return bad;
    auto second = text.find(':', first + 1);
    // For "C000:100:out.bin" the colons are at 4 and 8, so the length is the 8 - 4 - 1 = 3
    // characters "100". Without a second colon it runs to the end.
    std::string length_text =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    auto address = parse_hex(text.substr(0, first));
    auto length = parse_hex(length_text);
    if (!address || !length || *address > 0xFFFF) return bad;
    // Hex 10000 is 65536 bytes, the whole 16-bit address range; zero would ask for nothing.
    if (*length == 0 || *length > 0x10000) return "--dump length must be 1 to 10000 (hex), got '" + length_text + "'";
    dump.address = static_cast<uint32_t>(*address);
    dump.length = static_cast<uint32_t>(*length);
    if (second != std::string::npos) {
        dump.file = text.substr(second + 1);
        // "C000:100:" is refused here, because an empty file name in a request means printing to
        // standard output.
        if (dump.file.empty()) return bad;
    }
    return {};
}

}  // namespace

ParsedOptions parse_options(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    std::string& error = parsed.error;

    for (size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string& name = arguments[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        auto count = [&](int64_t& target) {
            auto text = value();
            if (!text) return;
            auto number = parse_decimal(*text);
            if (!number || *number > max_frames) {
                error = name + " wants a frame count from 0 to " + std::to_string(max_frames) + ", got '" + *text + "'";
                return;
            }
            target = static_cast<int64_t>(*number);
        };
        auto path = [&](std::optional<std::string>& target) {
            auto text = value();
            if (!text) return;
            if (text->empty()) {
                error = name + " needs a non-empty path";
                return;
            }
            target = *text;
        };

        if (name == "--dir") {
            path(o.program_directory);
        } else if (name == "--frames") {
            count(o.frames);
        } else if (name == "--type") {
            if (auto text = value()) o.typed_text = *text;
        } else if (name == "--paste") {
            if (auto text = value()) o.pasted_text = *text;
        } else if (name == "--type-at") {
            count(o.type_at);
        } else if (name == "--keys") {
            path(o.keys_file);
        } else if (name == "--load") {
            path(o.load_tape);
        } else if (name == "--save") {
            path(o.save_tape);
        } else if (name == "--load-state") {
            path(o.load_state);
        } else if (name == "--save-state") {
            path(o.save_state);
        } else if (name == "--screenshot") {
            path(o.screenshot);
        } else if (name == "--text") {
            o.print_text = true;
        } else if (name == "--dump") {
            if (auto text = value()) {
                DumpRequest dump;
                error = parse_dump(*text, dump);
                o.dumps.push_back(dump);
            }
        } else if (name == "--audio") {
            path(o.audio);
        } else if (name == "--realtime") {
            o.realtime = true;
        } else if (name == "--report") {
            o.report = true;
        } else if (name == "--break") {
            if (auto text = value()) o.breakpoints.push_back(*text);
        } else if (name == "--symbols") {
            std::optional<std::string> file;
            path(file);
            if (file) o.symbol_files.push_back(*file);
        } else if (name == "--trace") {
            path(o.trace);
        } else if (name == "--trace-from") {
            if (auto text = value()) o.trace_from = *text;
        } else if (name == "--trace-count") {
            auto text = value();
            auto number = text ? parse_decimal(*text) : std::nullopt;
            if (text && (!number || *number == 0)) error = "--trace-count wants a number of instructions from 1, got '" + *text + "'";
            if (number) o.trace_count = *number;
        } else if (name == "--debug") {
            o.debug = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else {
            error = "unknown option '" + name + "' (see --help)";
        }
    }
    if (error.empty() && !o.trace && (o.trace_from || o.trace_count != 0)) {
        error = "--trace-from and --trace-count go with --trace FILE";
    }
    if (error.empty() && o.audio && o.frames > max_audio_frames) {
        error = "--audio records at most " + std::to_string(max_audio_frames) + " frames (a WAV file's limit)";
    }
    return parsed;
}

std::string usage() {
    return R"(Usage: pellanvortix-run [options]
Runs the machine headless for a number of frames and writes what was asked at the end.

  --dir DIR            program directory: IPL.ROM, FONT.ROM, ka.txt and ss.txt are read from it
                       and ss.txt is written back at the end. Default, as the desktop
                       program: ka.txt and ss.txt in this program's directory, or in
                       $XDG_CONFIG_HOME/pellanvortix when that is not writable or installed; each ROM image
                       from the first of this program's directory, $XDG_DATA_HOME/pellanvortix
                       and the installed data directory that holds it
  --frames N           frames to run (default 300; a frame is 262 scan lines)
  --type TEXT          type TEXT from frame --type-at on: each character is the host key that
                       bears it on a US keyboard, held for 3 frames and then released for 3.
                       Letters (either case), digits, blank and the unshifted punctuation
                       - = [ ] \ ; ' , . / have keys; the two characters \n are Return; other
                       characters are refused. Each key then goes through the key rules in
                       force, as on the desktop: under the built-in rules, for example, '-'
                       types the same machine key as a blank and '\' the same as '='.
  --paste TEXT         type TEXT from frame --type-at on as the desktop program's Paste does:
                       each character is the machine key whose legend bears it, with the
                       machine's SHIFT where the legend has it shifted (so lower case and
                       symbols such as " and * come out as written), held for 3 frames and
                       released for 3, whatever the key rules; the two characters \n are CR.
                       Characters no key bears are skipped, and their number said
  --type-at F          first frame of --type and --paste (default 60)
  --keys FILE          exact key events, one a line: "FRAME down VK" or "FRAME up VK", VK in hex
                       (with or without 0x; 10 is Shift, A1 the right Shift); blank lines are
                       skipped. An event is delivered before its frame runs.
  --load FILE          insert FILE as the read tape: an MZT image, or a WAV recording (.wav),
                       which is decoded as it goes in
  --save FILE          insert FILE as the save tape: an MZT image, or a WAV recording (.wav),
                       which takes what is saved as its signal
  --load-state FILE    before the first frame, put the machine in the state saved in FILE (its
                       tapes come back with it, then --load and --save insert theirs); frame
                       numbers of the other options still count from the run's first frame
  --save-state FILE    after the last frame, save the machine's whole state to FILE
  --screenshot FILE    write the screen at the end as a 320 x 200 RGB PNG
  --text               print the text video RAM at the end: 25 lines of 40 hex display codes
  --dump ADDR:LEN      print LEN bytes from ADDR (both hex) as the processor sees memory at the
                       end, 16 bytes a line; ADDR:LEN:FILE writes them raw to FILE instead.
                       The dump has no side effect on the machine: while the I/O area is mapped,
                       E000-FFFF read as FF (the 8255, 8253 and status registers are not read).
                       May be given several times.
  --audio FILE         write every synthesised sample as a 48 kHz mono 16-bit WAV file
  --realtime           pace the frames to real time (default: as fast as possible)
  --report             print frames run, emulated and wall seconds and the speed at the end
  --break POINT        a breakpoint, as the debugger's break command takes it: ADDR, then
                       optionally "if CONDITION" and "hit N" (--debug's help explains them).
                       When one stops the run without --debug, the registers, the location and
                       the last instructions are printed and the exit code is 3. May be given
                       several times.
  --symbols FILE       names for addresses, from z80asm's label file, SDCC's .map or .noi, or
                       NAME = ADDR lines; with the built-in monitor, its own labels come too.
                       May be given several times.
  --trace FILE         write one line per instruction run: address, bytes, disassembly, the
                       registers before it, the T-state count and its own T-states
  --trace-from WHEN    start the trace at frame:N (a frame number) or at an address
  --trace-count N      end the trace after N instructions
  --debug              the debugger's command line on standard input, from before the first
                       instruction (help lists its commands; it reads a script as well)
  --help               show this text
  --version            show the program's version

Message boxes are printed as "[CAPTION] TEXT" on standard error and answered OK (No for a
Yes/No box). Exit codes: 0 done, 1 an output file could not be written, 2 a bad command line
or an unreadable input file, 3 stopped by a breakpoint (without --debug).
)";
}

}  // namespace runner
