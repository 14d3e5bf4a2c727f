// Numbers in messages with their thousands marked: 22050 as "22,050".
#pragma once

#include <cstdint>
#include <string>

namespace tape_signal {

inline std::string grouped(uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace tape_signal
