// The blocks of a pulse train read straight from its edges, where the signal breaks off, goes
// on too long, or holds blocks that make no record.
#include <gtest/gtest.h>

#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;
using tape_signal::CopyState;
using tape_signal::DecodedBlock;

// The train's edges up to a time.
class CutSignal final : public tape_signal::EdgeSource {
public:
    CutSignal(const std::vector<TapeRecord>& records, double until_s) : train(records), until_ns(until_s * 1e9) {}
    std::optional<tape_signal::SignalEdge> next_edge() override {
        std::optional<tape_signal::SignalEdge> edge = train.next_edge();
        if (edge && edge->at_ns > until_ns) return std::nullopt;
        return edge;
    }

private:
    tape_signal::PulseTrain train;
    double until_ns;
};

std::vector<DecodedBlock> blocks_of(tape_signal::EdgeSource& edges) {
    std::vector<DecodedBlock> blocks;
    tape_signal::decode_edges(edges, [&](const DecodedBlock& block) { blocks.push_back(block); });
    return blocks;
}

// The header block lasts about 12.4 s: its gap 11.09 s, its copies 0.65 s each.
const std::vector<TapeRecord> one_program{program("CUT", pattern(64))};

TEST(BlockReader, SignalBreakingOffInTheFirstCopyLeavesTheBlockUnread) {
    CutSignal edges(one_program, 11.5);
    const std::vector<DecodedBlock> blocks = blocks_of(edges);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(blocks[0].copies[0].state, CopyState::broken_signal);
    EXPECT_EQ(blocks[0].copies[1].state, CopyState::missing);
    EXPECT_EQ(tape_signal::block_problem(blocks[0]), "copy 1 the signal breaks off at 11.500 s; copy 2 missing");
    std::string error;
    EXPECT_FALSE(tape_signal::records_of(blocks, error));
    EXPECT_EQ(error, "the header block at 11.088 s cannot be read: copy 1 the signal breaks off at 11.500 s; copy 2 missing");
}

TEST(BlockReader, HeaderWithoutItsDataBlockMakesNoRecord) {
    CutSignal edges(one_program, 13.0);
    const std::vector<DecodedBlock> blocks = blocks_of(edges);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].used, 0u);
    std::string error;
    EXPECT_FALSE(tape_signal::records_of(blocks, error));
    EXPECT_EQ(error, "the header block at 11.088 s has no data block after it");
}

TEST(BlockReader, DataBlockOfAnotherSizeThanItsHeaderSaysMakesNoRecord) {
    std::vector<TapeRecord> records{program("SIZE", pattern(64))};
    (*records[0].header)[0x12] = 65;
    tape_signal::PulseTrain train(records);
    std::string error;
    EXPECT_FALSE(tape_signal::records_of(blocks_of(train), error));
    EXPECT_EQ(error.substr(error.find(" holds")), " holds 64 bytes, its header says 65");
}

TEST(BlockReader, BlockLongerThanABlockCanBeIsCutOff) {
    const std::vector<TapeRecord> records{data_only(pattern(65'536))};
    tape_signal::PulseTrain train(records);
    const std::vector<DecodedBlock> blocks = blocks_of(train);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(blocks[0].copies[0].state, CopyState::wrong_length);
    EXPECT_EQ(blocks[0].copies[1].state, CopyState::wrong_length);
    EXPECT_EQ(tape_signal::describe(blocks[0].copies[0], tape_signal::BlockKind::data).substr(0, 26),
              "runs past 65,535 bytes at ");
}

}  // namespace
