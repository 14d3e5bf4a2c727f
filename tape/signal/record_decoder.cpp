#include "tape/signal/record_decoder.h"

#include <optional>
#include <vector>

namespace tape_signal {

RecordDecoder::RecordDecoder(RecordSink on_record, FaultSink on_fault)
    : record_sink(std::move(on_record)),
      fault_sink(std::move(on_fault)),
      pairing([this](const DecodedBlock* header, const DecodedBlock* data) { pair(header, data); }),
      blocks([this](const DecodedBlock& block) { pairing.take(block); }) {}

void RecordDecoder::take(const SignalEdge& edge) {
    if (const std::optional<ReadPulse> pulse = pulses.take(edge)) blocks.take(*pulse);
}

void RecordDecoder::finish(int64_t end_ns) {
    blocks.finish(static_cast<double>(end_ns) / 1e9);
    pairing.finish();
}

void RecordDecoder::pair(const DecodedBlock* header, const DecodedBlock* data) {
    std::vector<DecodedBlock> both;
    if (header) both.push_back(*header);
    if (data) both.push_back(*data);
    std::string error;
    if (const std::optional<std::vector<TapeRecord>> records = records_of(both, error)) {
        for (const TapeRecord& record : *records) record_sink(record);
    } else {
        fault_sink(error);
    }
}

}  // namespace tape_signal
