// The deck on port C: the motor switched over by each rise of bit 3 and turning only with a tape
// in, the read tape moving under bit 5 only while it turns, and one place on the tape for the
// signal and the recorder's instant routines.
#include "tape/tape_deck.h"

#include "tape/signal/pulse_train.h"
#include "tape/tape_timeline.h"
#include "tape_fixture.h"

namespace {

using tape_signal::PulseTrain;

const TapeRecord FIRST{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
const TapeRecord SECOND{.name = "SECOND", .load_address = 0x3000, .data = {9, 8, 7}};

int64_t record_ns(const TapeRecord& record) { return PulseTrain::duration_of(signal_record(record)); }
int64_t data_block_ns(const TapeRecord& record) {
    return PulseTrain::duration_of(tape_signal::TapeRecord{std::nullopt, record.data});
}
constexpr int64_t HEADER_GAP_NS = int64_t{22'000} * 504'000;
constexpr int64_t DATA_GAP_NS = int64_t{11'000} * 504'000;

class TapeDeckTest : public TapeTest {
protected:
    void SetUp() override {
        TapeTest::SetUp();
        write_file("tape.mzt", tape_image({FIRST, SECOND}));
    }
    void at_ns(int64_t ns) { clock.emulated_time_us = ns / 1000; }
    void write_bits(uint8_t bits) { deck.receive_signal(TapeDeck::SIG_PORT_C, bits, TapeDeck::OUTPUT_BITS); }
    void switch_motor() {
        write_bits(TapeDeck::MOTOR_SWITCH);
        write_bits(0);
    }
    uint32_t inputs() { return deck.query_signal(TapeDeck::SIG_CASSETTE_INPUTS); }

    MachineClock clock;
    TapeDeck deck{recorder, clock};
};

TEST_F(TapeDeckTest, EachRiseOfTheSwitchTurnsTheMotorOverWhileATapeIsIn) {
    switch_motor();
    EXPECT_EQ(inputs() & TapeDeck::MOTOR_SENSE, 0u) << "no tape: switched on, not turning";
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    EXPECT_TRUE(deck.motor_running()) << "the tape in, it turns";
    EXPECT_EQ(inputs() & TapeDeck::MOTOR_SENSE, TapeDeck::MOTOR_SENSE);
    write_bits(TapeDeck::MOTOR_SWITCH);
    write_bits(TapeDeck::MOTOR_SWITCH | TapeDeck::WRITE_BIT);
    EXPECT_FALSE(deck.motor_running()) << "one rise, however long the bit stays";
    write_bits(0);
    switch_motor();
    EXPECT_TRUE(deck.motor_running());
    recorder.eject_read_tape();
    EXPECT_FALSE(deck.motor_running());
    ASSERT_TRUE(recorder.insert_save_tape(path("save.mzt")));
    EXPECT_TRUE(deck.motor_running()) << "a save tape in turns it too";
    deck.reset();
    EXPECT_FALSE(deck.motor_running());
}

TEST_F(TapeDeckTest, TheReadSignalFollowsTheTapeOnlyWhileTheMotorTurns) {
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    TapeTimeline* timeline = recorder.read_signal();
    ASSERT_TRUE(timeline);
    // A short pulse of the first gap: high for 240 us, low for 264.
    switch_motor();
    at_ns(100'000);
    EXPECT_EQ(inputs() & TapeDeck::READ_BIT, TapeDeck::READ_BIT);
    at_ns(300'000);
    EXPECT_EQ(inputs() & TapeDeck::READ_BIT, 0u);
    switch_motor();
    at_ns(5'000'000'000);
    EXPECT_EQ(inputs(), 0u) << "stopped: no signal, no motor";
    EXPECT_DOUBLE_EQ(deck.place_seconds(), 0.0003);
    switch_motor();
    at_ns(5'000'000'000 + 250'000);
    EXPECT_EQ(inputs() & TapeDeck::READ_BIT, TapeDeck::READ_BIT) << "0.55 ms into the tape: the second pulse";
    EXPECT_DOUBLE_EQ(deck.place_seconds(), 0.00055);
}

TEST_F(TapeDeckTest, RoutinesAndSignalShareThePlaceOnTheTape) {
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(deck.signal_place_ns(), record_ns(FIRST) - data_block_ns(FIRST)) << "its data block's gap next";
    EXPECT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(deck.signal_place_ns(), record_ns(FIRST)) << "the second record next";

    // The signal played into the second record's header bytes: a data read takes its data.
    recorder.rewind_read_tape();
    deck.set_signal_place_ns(record_ns(FIRST) + HEADER_GAP_NS + 1);
    EXPECT_EQ(recorder.tape_read_data(1, 3, 0x5000), 1);
    EXPECT_EQ(memory_at(0x5000, 3), SECOND.data);
    // Played past the first record's data mark: a header read takes the second header.
    recorder.rewind_read_tape();
    deck.set_signal_place_ns(record_ns(FIRST) - data_block_ns(FIRST) + DATA_GAP_NS + 1);
    EXPECT_EQ(recorder.tape_read_header(1, 6, 0x6000), 1);
    EXPECT_EQ(memory_at(0x6001, 5), std::vector<uint8_t>(SECOND.name.begin(), SECOND.name.begin() + 5));
}

TEST_F(TapeDeckTest, AnImageLargerThanAnyTapePlaysNoSignalAndStillReads) {
    std::vector<uint8_t> image = tape_image({FIRST});
    image.resize(size_t{17} << 20, 0x5A);
    write_file("huge.mzt", image);
    ASSERT_TRUE(recorder.insert_read_tape(path("huge.mzt")));
    switch_motor();
    at_ns(100'000);
    EXPECT_EQ(inputs(), TapeDeck::MOTOR_SENSE) << "the motor turns, the signal stays low";
    EXPECT_EQ(recorder.read_signal(), nullptr);
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area()[1], 'F');
}

struct PlaceCase {
    const char* name;
    int64_t ns;
    TapeTimeline::ImagePlace place;
};

class TimelinePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

const int64_t first_ns = record_ns(FIRST);
const int64_t data_ns = first_ns - data_block_ns(FIRST);

TEST_P(TimelinePlaceTest, TheSignalsPlaceInTheImage) {
    TapeTimeline timeline({signal_record(FIRST), tape_signal::TapeRecord{std::nullopt, {5, 6}}});
    EXPECT_EQ(timeline.place_of(GetParam().ns), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Places, TimelinePlaceTest,
    ::testing::Values(PlaceCase{"TheStart", 0, {0, false}},
                      PlaceCase{"TheHeaderMark", HEADER_GAP_NS, {0, false}},
                      PlaceCase{"IntoTheHeader", HEADER_GAP_NS + 1, {128, true}},
                      PlaceCase{"TheDataMark", data_ns + DATA_GAP_NS, {128, true}},
                      PlaceCase{"IntoTheData", data_ns + DATA_GAP_NS + 1, {132, false}},
                      PlaceCase{"TheStageWithoutAHeader", first_ns + DATA_GAP_NS, {132, false}},
                      PlaceCase{"IntoTheStage", first_ns + DATA_GAP_NS + 1, {132 + 130, false}},
                      PlaceCase{"PastTheEnd", int64_t{1} << 50, {132 + 130, false}}),
    CaseName());

TEST(TapeTimeline, ImagePlacesInTheSignal) {
    TapeTimeline timeline({signal_record(FIRST), signal_record(SECOND)});
    EXPECT_EQ(timeline.time_of({0, false}), 0);
    EXPECT_EQ(timeline.time_of({128, true}), data_ns);
    EXPECT_EQ(timeline.time_of({130, false}), first_ns) << "part of the data read: the record's end";
    EXPECT_EQ(timeline.time_of({132, false}), first_ns);
    EXPECT_EQ(timeline.time_of({132 + 128 + 3, false}), timeline.duration_ns());
    EXPECT_EQ(timeline.time_of({100'000, false}), timeline.duration_ns());
}

}  // namespace
