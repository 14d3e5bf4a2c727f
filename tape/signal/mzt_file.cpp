#include "tape/signal/mzt_file.h"

#include <algorithm>

#include "tape/signal/grouped_number.h"
#include "tape/signal/tape_format.h"

namespace tape_signal {

namespace {

constexpr size_t DATA_ONLY_MARK_SIZE = sizeof DATA_ONLY_MARK - 1;

}  // namespace

MztReader::MztReader(const std::string& file_path) : path(file_path), file(file_path), failure(file.error()) {
    if (failure.empty() && file.size() == 0) failure = path + " is empty";
}

bool MztReader::next(TapeRecord& record) {
    if (!failure.empty() || at == file.size()) return false;
    const uint64_t left = file.size() - at;
    RecordHeader header{};
    if (left < header.size()) {
        failure = path + ": the last " + grouped(left) + " bytes (from offset " + grouped(at) +
                  ") are too few for a record's 128-byte header";
        return false;
    }
    if (!file.seek(at) || file.read(header.data(), header.size()) != header.size()) {
        failure = "cannot read " + path + " at offset " + grouped(at);
        return false;
    }
    const uint16_t size = mzt::read_word(header.data() + mzt::SIZE_OFFSET);
    if (left - header.size() < size) {
        failure = path + ": record " + std::to_string(count + 1) + " (at offset " + grouped(at) + ") has " +
                  grouped(size) + " bytes of data, but only " + grouped(left - header.size()) + " follow";
        return false;
    }
    record.data.resize(size);
    if (size > 0 && file.read(record.data.data(), size) != size) {
        failure = "cannot read " + path + " at offset " + grouped(at + header.size());
        return false;
    }
    if (is_data_only_header(header)) {
        record.header.reset();
    } else {
        record.header = header;
    }
    at += header.size() + size;
    ++count;
    return true;
}

RecordHeader data_only_header(uint16_t size) {
    RecordHeader header{};
    std::fill_n(header.begin() + mzt::NAME_OFFSET, mzt::NAME_SIZE, mzt::NAME_END);
    header[mzt::SIZE_OFFSET] = static_cast<uint8_t>(size);
    header[mzt::SIZE_OFFSET + 1] = static_cast<uint8_t>(size >> 8);
    std::copy_n(DATA_ONLY_MARK, DATA_ONLY_MARK_SIZE, header.begin() + mzt::COMMENT_OFFSET);
    return header;
}

bool is_data_only_header(const RecordHeader& header) {
    RecordHeader made_up = data_only_header(mzt::read_word(header.data() + mzt::SIZE_OFFSET));
    return header == made_up;
}

RecordHeader image_header(const TapeRecord& record) {
    return record.header.value_or(data_only_header(static_cast<uint16_t>(record.data.size())));
}

bool write_mzt_record(std::FILE* out, const TapeRecord& record) {
    const RecordHeader header = image_header(record);
    // An empty block has no storage to hand fwrite.
    return std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
           (record.data.empty() || std::fwrite(record.data.data(), 1, record.data.size(), out) == record.data.size());
}

void apply_patch_list(TapeRecord& record) {
    if (!record.header || !mzt::has_patch_list(record.header->data())) return;
    const size_t size = record.data.size();
    record.data.resize(LARGEST_BLOCK_SIZE);  // the room the patcher needs
    mzt::apply_patch_list(record.header->data(), record.data.data());
    record.data.resize(size);
}

}  // namespace tape_signal
