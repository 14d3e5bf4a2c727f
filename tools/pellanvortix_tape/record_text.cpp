#include "tools/pellanvortix_tape/record_text.h"

#include <cstdio>

#include "tape/mzt_image.h"
#include "tools/pellanvortix_tape/tape_tool.h"

namespace tape_tool {

namespace {

std::string hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

std::string name_text(const tape_signal::RecordHeader& header) {
    std::string text;
    for (size_t i = mzt::NAME_OFFSET; i < mzt::NAME_OFFSET + mzt::NAME_SIZE && header[i] != mzt::NAME_END; ++i) {
        const uint8_t byte = header[i];
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += hex(byte, 2);
        }
    }
    return text;
}

std::string header_text(const tape_signal::RecordHeader& header) {
    std::string text = "\"";
    text += name_text(header);
    text += "\" attribute " + hex(header[mzt::ATTRIBUTE_OFFSET], 2);
    text += ", " + count_text(mzt::read_word(header.data() + mzt::SIZE_OFFSET), "byte", "bytes");
    text += ", load " + hex(mzt::read_word(header.data() + mzt::LOAD_ADDRESS_OFFSET), 4);
    text += ", exec " + hex(mzt::read_word(header.data() + mzt::EXEC_ADDRESS_OFFSET), 4);
    if (mzt::has_patch_list(header.data())) text += ", patch list";
    return text;
}

std::string data_only_text(size_t size) { return "data block without a header, " + count_text(size, "byte", "bytes"); }

std::string record_text(const tape_signal::TapeRecord& record) {
    return record.header ? header_text(*record.header) : data_only_text(record.data.size());
}

}  // namespace tape_tool
