#include "tools/pellanvortix_tape/info_command.h"

#include <cstdio>

#include "tape/signal/grouped_number.h"
#include "tape/signal/mzt_file.h"
#include "tape/signal/recording_edges.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tools/pellanvortix_tape/record_text.h"
#include "tools/pellanvortix_tape/tape_tool.h"

namespace tape_tool {

namespace {

using tape_signal::BlockKind;
using tape_signal::DecodedBlock;

int info_mzt(const std::string& path) {
    tape_signal::MztReader reader(path);
    if (!reader.error().empty()) {
        complain(reader.error());
        return EXIT_FAILED;
    }
    tape_signal::TapeRecord record;
    size_t count = 0;
    while (reader.next(record)) {
        // Only once a record is read, so that a file that is no image lists nothing.
        if (count == 0) std::printf("%s: MZT image\n", path.c_str());
        std::printf("record %zu: %s\n", ++count, record_text(record).c_str());
    }
    if (!reader.error().empty()) {
        complain(reader.error());
        return EXIT_FAILED;
    }
    std::printf("%s\n", count_text(count, "record", "records").c_str());
    return EXIT_DONE;
}

std::string record_line(const DecodedBlock* header, const DecodedBlock* data) {
    if (header) {
        if (!header->used) return "header unreadable";
        tape_signal::RecordHeader bytes{};
        std::copy(header->bytes.begin(), header->bytes.end(), bytes.begin());
        return header_text(bytes);
    }
    if (!data->used) return "data block without a header, unreadable";
    return data_only_text(data->bytes.size());
}

std::string block_line(const DecodedBlock& block, const DecodedBlock* header) {
    std::string line = block.kind == BlockKind::header ? "  header block at " : "  data block at ";
    line += tape_signal::seconds_text(block.at_s) + ": copy 1 " + describe(block.copies[0], block.kind) + ", copy 2 " +
            describe(block.copies[1], block.kind);
    if (!block.used) return line + "; cannot be read";
    if (*block.used == 1) line += "; copy 2 read";
    if (header && header->used && block.kind == BlockKind::data) {
        const uint16_t size = mzt::read_word(header->bytes.data() + mzt::SIZE_OFFSET);
        if (block.bytes.size() != size) {
            line += "; " + count_text(block.bytes.size(), "byte", "bytes") + ", not the header's " + tape_signal::grouped(size);
        }
    }
    return line;
}

int info_wav(const std::string& path) {
    tape_signal::WavReader wav(path);
    if (!wav.error().empty()) {
        complain(wav.error());
        return EXIT_FAILED;
    }
    if (!wav.warning().empty()) complain(path + ": " + wav.warning());
    std::printf("%s: WAV recording, %s, %s\n", path.c_str(), describe(wav.format()).c_str(),
                tape_signal::seconds_text(wav.seconds()).c_str());
    size_t records = 0;
    size_t unreadable = 0;
    tape_signal::BlockPairing pairing([&](const DecodedBlock* header, const DecodedBlock* data) {
        std::printf("record %zu: %s\n", ++records, record_line(header, data).c_str());
        for (const DecodedBlock* block : {header, data}) {
            if (!block) continue;
            if (!block->used) ++unreadable;
            std::printf("%s\n", block_line(*block, header).c_str());
        }
        if (!data) std::printf("  no data block after it\n");
    });
    tape_signal::RecordingEdges edges(wav);
    tape_signal::decode_edges(edges, [&](const DecodedBlock& block) { pairing.take(block); });
    pairing.finish();
    if (records == 0) {
        complain(path + ": no tape signal found");
        return EXIT_FAILED;
    }
    std::printf("%s", count_text(records, "record", "records").c_str());
    if (unreadable > 0) std::printf(", %s", count_text(unreadable, "block unreadable", "blocks unreadable").c_str());
    std::printf("\n");
    if (unreadable == 0) return EXIT_DONE;
    complain(path + ": " + count_text(unreadable, "block", "blocks") + " cannot be read");
    return EXIT_FAILED;
}

}  // namespace

int run_info(const std::string& path) {
    const std::optional<TapeKind> kind = kind_of(path);
    if (!kind) {
        complain(path + ": not a tape by its name (.mzt, .mzf or .wav)");
        return EXIT_USAGE;
    }
    return *kind == TapeKind::mzt ? info_mzt(path) : info_wav(path);
}

}  // namespace tape_tool
