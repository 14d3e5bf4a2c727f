// pellanvortix-run over monitors of our own (programs/) that read and write the tapes, through
// the monitor's tape routines or the cassette signal. Each monitor leaves its report
// (report.inc) at 0x100D; the loaded program leaves 0xA5 at 0x3000.
#pragma once

#include <sstream>

#include "tape_fixture.h"
#include "tests/support/run_program.h"

// B (the step that failed, 0 for none), F and A as the monitor left them.
struct Report {
    uint8_t step = 0;
    uint8_t f = 0;
    uint8_t a = 0;
    bool operator==(const Report&) const = default;
};

inline void PrintTo(const Report& report, std::ostream* out) {
    *out << "step " << int{report.step} << ", F " << std::hex << int{report.f} << ", A " << int{report.a};
}

constexpr Report all_succeeded{0, 0x44, 0x00};
constexpr Report not_written{0, 0x00, 0x00};
constexpr Report failed_at(uint8_t step) { return {step, 0x6D, 0x01}; }

// The program the tapes carry, loaded at 0x1200 and run from 0x1203.
inline TapeRecord marker_record(const std::string& name = "MARKER") {
    return {.name = name,
            .load_address = 0x1200,
            .exec_address = 0x1203,
            .data = read_file(std::string(PROGRAM_DIR) + "marker.bin")};
}

// The record save.asm writes: the marker program under the name "SAVED", with the comment it
// carries in header bytes 0x18-0x1F.
inline std::vector<uint8_t> saved_record() {
    TapeRecord record = marker_record("SAVED");
    std::vector<uint8_t> bytes = record.header();
    std::copy_n("COMMENT!", 8, bytes.begin() + 0x18);
    bytes.insert(bytes.end(), record.data.begin(), record.data.end());
    return bytes;
}

struct Outcome {
    int exit_code = -1;
    std::vector<std::string> boxes;  // the message boxes the runner echoed, in order
    Report report;
    uint8_t marker = 0;
    std::vector<uint8_t> header_area;
};

class RunnerTapeTest : public TapeTest {
protected:
    void install_monitor(const std::string& name) const {
        write_file("IPL.ROM", read_file(std::string(PROGRAM_DIR) + name + ".bin"));
    }

    // A few frames are plenty for the monitors that use the instant routines: they stop within
    // the first. The outputs of an earlier run go first, so that a run that writes none cannot
    // pass on them. A launcher (a command and its arguments) starts the runner when given.
    Outcome run(const std::vector<std::string>& arguments, std::vector<std::string> launcher = {},
                int frames = 3) const {
        for (const char* output : {"report.bin", "marker.bin", "header.bin", "stderr.txt"}) {
            std::filesystem::remove(path(output));
        }
        std::vector<std::string> all = {"--dir", directory.string(), "--frames", std::to_string(frames),
                                        "--dump", "100D:3:" + path("report.bin"),
                                        "--dump", "3000:1:" + path("marker.bin"),
                                        "--dump", "10F0:20:" + path("header.bin")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        launcher.push_back(RUNNER_PATH);
        all.insert(all.begin(), launcher.begin() + 1, launcher.end());
        const ProgramRun run = run_program(launcher.front(), all, "/dev/null", path("stderr.txt"));
        Outcome result;
        result.exit_code = run.exit_code;
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("[Pellanvortix] ")) result.boxes.push_back(line.substr(15));
        }
        const std::vector<uint8_t> report = file_bytes("report.bin");
        if (report.size() == 3) result.report = {report[0], report[1], report[2]};
        const std::vector<uint8_t> marker = file_bytes("marker.bin");
        if (marker.size() == 1) result.marker = marker[0];
        result.header_area = file_bytes("header.bin");
        return result;
    }

    static std::vector<uint8_t> first_32(const std::vector<uint8_t>& header) {
        return {header.begin(), header.begin() + 32};
    }
};
