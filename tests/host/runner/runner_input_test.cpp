// The runner's command line and key events, short of running anything.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/runner/key_script.h"
#include "host/runner/runner_options.h"

namespace {

using runner::KeyEvent;

TEST(RunnerOptions, DefaultsWithNoArguments) {
    runner::ParsedOptions parsed = runner::parse_options({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.frames, 300);
    EXPECT_EQ(parsed.options.type_at, 60);
    EXPECT_FALSE(parsed.options.program_directory);
    EXPECT_FALSE(parsed.options.realtime);
}

TEST(RunnerOptions, DumpsKeepTheirOrderAndOptionalFile) {
    runner::ParsedOptions parsed =
        runner::parse_options({"--dump", "0x1200:10", "--dump", "ffff:1:a:b.bin", "--frames", "0"});
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.options.dumps.size(), 2u);
    EXPECT_EQ(parsed.options.dumps[0].address, 0x1200u);
    EXPECT_EQ(parsed.options.dumps[0].length, 0x10u);
    EXPECT_EQ(parsed.options.dumps[0].file, "");
    EXPECT_EQ(parsed.options.dumps[1].address, 0xFFFFu);
    EXPECT_EQ(parsed.options.dumps[1].file, "a:b.bin");  // only the first two colons separate
    EXPECT_EQ(parsed.options.frames, 0);
}

TEST(RunnerOptions, RefusesWhatItCannotUse) {
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
             {"--frames", "1000000001"},
             {"--frames", "+5"},
             {"--frames", "5 "},
             {"--dump", "0:10001"},
             {"--dump", "0:1:"},
             {"--dump", "x:1"},
             {"--dir", ""},
             {"--audio", "out.wav", "--frames", "2600001"},
             {"frames"}}) {
        SCOPED_TRACE(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : ""));
        EXPECT_NE(runner::parse_options(arguments).error, "");
    }
}

TEST(TypedText, EachCharacterIsOneKeyHeldThreeFramesThenThreeUp) {
    std::vector<KeyEvent> events;
    ASSERT_EQ(runner::add_typed_text("aZ\\n", 10, events), "");
    std::vector<std::tuple<int64_t, bool, uint8_t>> seen;
    for (const KeyEvent& e : events) seen.emplace_back(e.frame, e.down, e.vk);
    EXPECT_EQ(seen, (std::vector<std::tuple<int64_t, bool, uint8_t>>{
                        {10, true, 'A'}, {13, false, 'A'}, {16, true, 'Z'}, {19, false, 'Z'},
                        {22, true, 0x0D}, {25, false, 0x0D}}));
}

TEST(TypedText, PunctuationDigitsAndBlankAreTheirUnshiftedKeys) {
    const std::string text = "09 -=[]\\;',./";
    const std::vector<uint8_t> keys = {'0', '9', ' ', 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    std::vector<KeyEvent> events;
    ASSERT_EQ(runner::add_typed_text(text, 0, events), "");
    ASSERT_EQ(events.size(), keys.size() * 2);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(events[i * 2].vk, keys[i]) << "character " << text[i];
        EXPECT_FALSE(events[i * 2].right_shift);
    }
}

TEST(TypedText, RefusesCharactersWithoutAnUnshiftedKey) {
    for (const char* text : {"!", "A_B", "\t", "\xC3\xA9"}) {
        std::vector<KeyEvent> events;
        EXPECT_NE(runner::add_typed_text(text, 0, events), "") << text;
    }
}

TEST(KeyFile, ReadsEventsInEitherHexFormAndMapsTheRightShift) {
    std::istringstream file("0 down 41\r\n\n  7 up 0x41\n3 down A1\n4 up a1\n9 down 0X10\n");
    std::vector<KeyEvent> events;
    ASSERT_EQ(runner::add_key_file(file, "keys.txt", events), "");
    runner::order_by_frame(events);
    std::vector<std::tuple<int64_t, bool, uint8_t, bool>> seen;
    for (const KeyEvent& e : events) seen.emplace_back(e.frame, e.down, e.vk, e.right_shift);
    EXPECT_EQ(seen, (std::vector<std::tuple<int64_t, bool, uint8_t, bool>>{{0, true, 0x41, false},
                                                                           {3, true, 0x10, true},
                                                                           {4, false, 0x10, true},
                                                                           {7, false, 0x41, false},
                                                                           {9, true, 0x10, false}}));
}

TEST(KeyFile, NamesTheLineItCannotRead) {
    for (const char* line : {"5 press 41", "5 down", "5 down 100", "x down 41", "5 down 41 42", "-1 up 41"}) {
        std::istringstream file(std::string("1 down 41\n") + line + "\n");
        std::vector<KeyEvent> events;
        std::string error = runner::add_key_file(file, "keys.txt", events);
        EXPECT_EQ(error.rfind("keys.txt:2: ", 0), 0u) << line << " -> " << error;
    }
}

}  // namespace
