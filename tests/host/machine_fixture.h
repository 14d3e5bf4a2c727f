// The host state reset, the headless platform installed and the program directory pointed at
// a fresh temporary directory, so a Machine built in a test reads and writes its files there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host_state.h"
#include "platform/headless_platform.h"
#include "tests/support/temporary_directory.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = HostState{};
        platform::install(&headless);
        ASSERT_FALSE(directory.path.empty());
        host.program_directory = directory.path.string() + "/";
    }
    std::string folder() const { return directory.path.string() + "/"; }
    void TearDown() override { platform::install(nullptr); }

    platform::HeadlessPlatform headless;
    TemporaryDirectory directory;
};
