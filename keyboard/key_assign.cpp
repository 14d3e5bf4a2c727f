#include "keyboard/key_assign.h"

#include <array>
#include <cstdio>
#include <optional>

#include "keyboard/keyboard.h"

namespace {

// A record is 20 characters ended by CR LF, or by LF alone as editors on Linux write it.
constexpr size_t content_size = 20;
constexpr size_t record_size = content_size + 2;
constexpr int64_t matrix_records = 8;
using Record = std::array<char, record_size>;

std::optional<uint8_t> hex_digit(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<uint8_t>(digit - '0');
    if (digit >= 'A' && digit <= 'F') return static_cast<uint8_t>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f') return static_cast<uint8_t>(digit - 'a' + 10);
    return std::nullopt;
}

std::optional<uint8_t> hex_pair(const Record& record, size_t at) {
    auto high = hex_digit(record[at]);
    auto low = hex_digit(record[at + 1]);
    if (!high || !low) return std::nullopt;
    return static_cast<uint8_t>(*high << 4 | *low);
}

// Reports the fault found in record `number` (counted from 1); format holds one %lld.
bool fault(KEYBOARD& keyboard, const char* format, int64_t number) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long long>(number));
    if (keyboard.events) keyboard.events->key_assign_fault(text);
    return false;
}

// One column of the matrix. A bad pair stores 0 and ends the reading; the pairs before it stay.
bool read_matrix_record(KEYBOARD& keyboard, const Record& record, int64_t index) {
    KeyMatrix& key_matrix = keyboard.key_matrix;
    const size_t bit = static_cast<size_t>(7 - index);
    for (size_t row = 0; row < key_matrix.size(); ++row) {
        auto code = hex_pair(record, row * 2);
        key_matrix[row][bit] = code.value_or(0);
        if (!code) return fault(keyboard, "Hex error at Line %lld in ka.txt", index + 1);
    }
    return true;
}

bool read_command_record(KEYBOARD& keyboard, const Record& record, int64_t index) {
    const int64_t number = index + 1;
    if (record[2] != '=') return fault(keyboard, "'=' is missing at Line %lld in ka.txt", number);
    auto key = hex_pair(record, 0);
    if (!key) return fault(keyboard, "Hex error at Line %lld in ka.txt", number);
    std::array<uint8_t, 256>* table = nullptr;
    switch (record[3]) {
    case ' ': table = &keyboard.remap_table; break;
    case 'K': case 'k': table = &keyboard.symbol_plain_table; break;
    case 'S': case 's': table = &keyboard.symbol_shifted_table; break;
    case 'L': case 'l': keyboard.symbol_shift_key = *key; return true;
    case 'R': case 'r': keyboard.machine_shift_key = *key; return true;
    default: return fault(keyboard, "Command error at Line %lld in ka.txt", number);
    }
    auto value = hex_pair(record, 4);
    if (!value) return fault(keyboard, "Hex error at Line %lld in ka.txt", number);
    (*table)[*key] = *value;
    return true;
}

// Reads one line, at most a record's length, up to and including its LF; answers its length.
size_t read_line(std::FILE* file, Record& record) {
    size_t length = 0;
    while (length < record.size()) {
        const int byte = std::getc(file);
        if (byte == EOF) break;
        record[length++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    return length;
}

bool has_record_length(const Record& record, size_t length) {
    if (length == content_size + 2) return record[content_size] == '\r' && record[content_size + 1] == '\n';
    // A CR before the LF belongs to the line end: such a line holds only 19 characters.
    return length == content_size + 1 && record[content_size] == '\n' && record[content_size - 1] != '\r';
}

// Reads record after record until the end, a terminator or the first fault.
bool read_records(KEYBOARD& keyboard, std::FILE* file) {
    for (int64_t index = 0;; ++index) {
        Record record{};
        const size_t length = read_line(file, record);
        if (length == 0) return !std::ferror(file);
        // A record that starts with '-' ends the file, whatever its length.
        if (record[0] == '-') return true;
        if (!has_record_length(record, length)) return fault(keyboard, "Line %lld is too long in ka.txt", index + 1);
        const bool read = index < matrix_records ? read_matrix_record(keyboard, record, index)
                                                 : read_command_record(keyboard, record, index);
        if (!read) return false;
    }
}

}  // namespace

int load_key_assign(KEYBOARD& keyboard, const std::string& path) {
    keyboard.assign_loaded = 0;
    keyboard.remap_table.fill(0);
    keyboard.symbol_plain_table.fill(0);
    keyboard.symbol_shifted_table.fill(0);
    keyboard.symbol_shift_key = 0x14;
    keyboard.machine_shift_key = 0x23;

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    const bool read = read_records(keyboard, file);
    std::fclose(file);
    keyboard.assign_loaded = read ? 1 : 0;
    return keyboard.assign_loaded;
}
