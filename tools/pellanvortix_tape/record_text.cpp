#include "tools/pellanvortix_tape/record_text.h"

#include <cstdio>

#include "tape/mzt_image.h"
#include "tape/signal/grouped_number.h"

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
    text += ", " + tape_signal::grouped(mzt::read_word(header.data() + mzt::SIZE_OFFSET)) + " bytes";
    text += ", load " + hex(mzt::read_word(header.data() + mzt::LOAD_ADDRESS_OFFSET), 4);
    text += ", exec " + hex(mzt::read_word(header.data() + mzt::EXEC_ADDRESS_OFFSET), 4);
    if (mzt::has_patch_list(header.data())) text += ", patch list";
    return text;
}

std::string record_text(const tape_signal::TapeRecord& record) {
    if (record.header) return header_text(*record.header);
    return "data block without a header, " + tape_signal::grouped(record.data.size()) + " bytes";
}

}  // namespace tape_tool
