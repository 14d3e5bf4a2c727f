// The level a player gives at any time is the level of the records' whole pulse train there,
// whether time goes forwards edge by edge or jumps back and far ahead; and a signal that
// arrives edge by edge decodes to the records it carries.
#include <gtest/gtest.h>

#include <algorithm>

#include "tape/signal/record_decoder.h"
#include "tape/signal/signal_player.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;

const std::vector<TapeRecord> records{program("FIRST", pattern(300)), data_only(pattern(40, 7)),
                                      program("LAST", pattern(10, 3))};

std::vector<tape_signal::SignalEdge> all_edges() {
    tape_signal::PulseTrain train(records);
    std::vector<tape_signal::SignalEdge> edges;
    while (const auto edge = train.next_edge()) edges.push_back(*edge);
    return edges;
}

// The level from the edges themselves.
bool expected_high(const std::vector<tape_signal::SignalEdge>& edges, int64_t ns) {
    const auto after = std::upper_bound(edges.begin(), edges.end(), ns,
                                        [](int64_t at, const tape_signal::SignalEdge& e) { return at < e.at_ns; });
    return after != edges.begin() && std::prev(after)->high;
}

TEST(SignalPlayer, GivesTheTrainsLevelGoingForwardsAndAfterJumps) {
    const std::vector<tape_signal::SignalEdge> edges = all_edges();
    tape_signal::SignalPlayer player(records);
    ASSERT_EQ(player.duration_ns(), tape_signal::PulseTrain(records).duration_ns());

    // Around every thousandth edge forwards, then the same times in a scrambled order.
    std::vector<int64_t> times{-1, 0};
    for (size_t i = 0; i < edges.size(); i += 997) {
        for (int64_t offset : {-1, 0, 1, 100'000}) times.push_back(edges[i].at_ns + offset);
    }
    times.push_back(player.duration_ns() - 1);
    times.push_back(player.duration_ns());
    for (int64_t ns : times) ASSERT_EQ(player.high_at(ns), expected_high(edges, ns) && ns < player.duration_ns()) << ns;
    for (size_t i = 0; i < times.size(); ++i) {
        const int64_t ns = times[(i * 7919) % times.size()];
        ASSERT_EQ(player.high_at(ns), expected_high(edges, ns) && ns < player.duration_ns()) << ns;
    }
}

TEST(SignalPlayer, RecordsStartWhereTheirTrainsDo) {
    const tape_signal::SignalPlayer player(records);
    const int64_t first = tape_signal::PulseTrain::duration_of(records[0]);
    const int64_t second = tape_signal::PulseTrain::duration_of(records[1]);
    EXPECT_EQ(player.starts(), (std::vector<int64_t>{0, first, first + second, player.duration_ns()}));
    // A train started at a record is the whole train from there on.
    tape_signal::PulseTrain later(records, 1);
    EXPECT_EQ(later.duration_ns(), player.duration_ns() - first);
    const std::vector<tape_signal::SignalEdge> edges = all_edges();
    const auto from = std::find_if(edges.begin(), edges.end(), [&](const auto& e) { return e.at_ns >= first; });
    EXPECT_EQ((tape_signal::SignalEdge{later.next_edge()->at_ns + first, true}), *from);
}

TEST(RecordDecoder, EdgesOneByOneGiveTheRecordsAndAHeaderAloneGivesAFault) {
    std::vector<TapeRecord> decoded;
    std::vector<std::string> faults;
    tape_signal::RecordDecoder decoder([&](const TapeRecord& r) { decoded.push_back(r); },
                                       [&](const std::string& f) { faults.push_back(f); });
    for (const tape_signal::SignalEdge& edge : all_edges()) decoder.take(edge);
    decoder.finish(tape_signal::PulseTrain(records).duration_ns());
    EXPECT_EQ(decoded, records);
    EXPECT_TRUE(faults.empty());

    // The header block of a record without the data block after it.
    decoded.clear();
    const std::vector<TapeRecord> lone{program("LONE", {})};
    const int64_t header_end =
        tape_signal::PulseTrain::duration_of(lone[0]) - tape_signal::PulseTrain::duration_of(data_only({}));
    tape_signal::PulseTrain train(lone);
    tape_signal::RecordDecoder again([&](const TapeRecord& r) { decoded.push_back(r); },
                                     [&](const std::string& f) { faults.push_back(f); });
    while (const auto edge = train.next_edge()) {
        if (edge->at_ns < header_end) again.take(*edge);
    }
    again.finish(header_end);
    EXPECT_TRUE(decoded.empty());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("has no data block after it"), std::string::npos) << faults[0];
}

}  // namespace
