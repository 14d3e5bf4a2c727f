// Text typed through the keyboard: which keys, and for how long the machine sees each.
#include "host/key_typist.h"

#include <gtest/gtest.h>

#include "keyboard/keyboard.h"

namespace {

TEST(KeyTypist, EachLineEndIsOneCrAndWhatNoKeyBearsIsSkipped) {
    const TypingPlan plan = plan_typing("a\r\nB\rC\n\t~");
    const std::vector<KeyStroke> expected = {{4, 7, true}, {0, 0, false}, {4, 6, false}, {0, 0, false},
                                             {4, 5, false}, {0, 0, false}};
    EXPECT_EQ(plan.strokes, expected);
    EXPECT_EQ(plan.skipped, 2u);
}

// A shifted key and its SHIFT go down and up together; a key a host key holds stays held.
TEST(KeyTypist, HoldsEachStrokeThreeFramesAndLeavesThreeBeforeTheNext) {
    KEYBOARD keyboard;
    keyboard.initialize();
    KeyTypist typist;
    typist.start(plan_typing("aa"));
    std::string seen;
    for (int frame = 0; frame < 14; ++frame) {
        typist.before_frame(keyboard);
        const bool a = keyboard.key_state[0x41] != 0;
        EXPECT_EQ(a, keyboard.key_state[0x10] != 0) << frame;
        seen += a ? 'A' : '.';
    }
    EXPECT_EQ(seen, "AAA...AAA.....");
    EXPECT_FALSE(typist.typing());
    EXPECT_EQ(typist.typed(), 2u);

    keyboard.key_down_event(0x41);
    typist.start(plan_typing("A"));
    for (int frame = 0; frame < 8; ++frame) typist.before_frame(keyboard);
    EXPECT_EQ(keyboard.key_state[0x41], 0x80) << "still held on the host";
}

}  // namespace
