// Parameterised cases carry a `name`: it names the generated test, and each case struct gives
// gtest a PrintTo that prints it, so test lists and failures show the name, not raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
