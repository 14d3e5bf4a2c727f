// Parameterised cases carry a `name`: it names the generated test, and each case struct gives
// gtest a PrintTo that prints it, so test lists and failures show the name, not raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Two upper-case hex digits, for case names built from a byte.
inline std::string hex_byte(uint32_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}
