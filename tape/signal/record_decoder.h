// Records from a signal that arrives edge by edge, as a program writes it on the cassette bit:
// its blocks read as the decoder reads a recording's, paired into records as records_of pairs
// them, and each record handed on as soon as it is whole, so that a signal of any length takes
// bounded memory. Blocks that make no record are handed on as the reason.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tape/signal/block_reader.h"
#include "tape/signal/pulse_reader.h"
#include "tape/signal/signal_edge.h"
#include "tape/signal/tape_record.h"
#include "tape/signal/tape_signal_decoder.h"

namespace tape_signal {

class RecordDecoder {
public:
    using RecordSink = std::function<void(const TapeRecord&)>;
    using FaultSink = std::function<void(const std::string&)>;

    RecordDecoder(RecordSink on_record, FaultSink on_fault);

    void take(const SignalEdge& edge);
    // The signal has ended at end_ns: what was under way is read as far as it came.
    void finish(int64_t end_ns);

private:
    void pair(const DecodedBlock* header, const DecodedBlock* data);

    RecordSink record_sink;
    FaultSink fault_sink;
    PulseReader pulses;
    BlockPairing pairing;
    BlockReader blocks;
};

}  // namespace tape_signal
