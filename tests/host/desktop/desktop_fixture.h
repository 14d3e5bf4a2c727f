// The desktop program's host logic on the headless platform: a fresh host state and program
// directory, the application started as the program starts it, and helpers to send it what
// the desktop would (commands, keys) and to look at what it did (menu states, painting).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/desktop/application.h"
#include "host/desktop/commands.h"
#include "tests/host/machine_fixture.h"

class DesktopTest : public MachineTest {
protected:
    void TearDown() override {
        application.reset();
        MachineTest::TearDown();
    }

    // Starts the program with the given settings file ("" for none). Its user data (the
    // states' folder) goes to the test's directory too.
    void start(const std::string& settings = "") {
        if (!settings.empty()) directory.write("ss.txt", settings);
        setenv("XDG_DATA_HOME", directory.file("data").c_str(), 1);
        application = std::make_unique<Application>();
        ASSERT_TRUE(application->start());
    }
    Machine& machine() { return application->machine(); }

    void send(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0) {
        headless.dispatch_message({platform::Window::main, id, wparam, lparam});
    }
    void command(uint32_t id, intptr_t lparam = 0) { send(platform::WM_COMMAND, id, lparam); }

    // Exit from the menu, then the loop and the shutdown as the program runs them.
    int exit_program() {
        command(command::EXIT);
        const int code = application->run();
        application.reset();
        return code;
    }

    bool checked(uint32_t id) { return headless.menu_checked.at(id); }
    bool enabled(uint32_t id) { return headless.menu_enabled.at(id); }

    // The two status lines as the main window paints them now.
    std::vector<std::string> status_lines() {
        std::vector<std::string> lines;
        for (const auto& drawing : headless.paint(platform::Window::main)) lines.push_back(drawing.text);
        return lines;
    }

    std::unique_ptr<Application> application;
};
