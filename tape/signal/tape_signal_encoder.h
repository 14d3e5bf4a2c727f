// Records to a WAV recording in the machine's tape format: silence, the records' pulse train
// as full-scale square pulses, silence. Each edge lands on the sample nearest its ideal time
// (the sum of the nominal pulse lengths before it), so the running time is exact.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "tape/signal/sample_writer.h"
#include "tape/signal/tape_record.h"
#include "tape/signal/wav_file.h"

namespace tape_signal {

struct EncoderOptions {
    uint32_t sample_rate = 48'000;  // LOWEST_SAMPLE_RATE to HIGHEST_SAMPLE_RATE
    uint16_t bits = 8;              // 8 or 16
    uint32_t silence_ms = 500;      // before and after the signal

    WavFormat format() const { return {sample_rate, bits, 1}; }
};

// The bytes of sample data a recording of a signal lasting signal_ns takes: compared with
// LARGEST_WAV_DATA_BYTES before writing one.
uint64_t encoded_data_bytes(int64_t signal_ns, const EncoderOptions& options);

// Writes the whole WAV file; false when out could not take it or a WAV file cannot hold it.
bool write_tape_wav(std::FILE* out, const std::vector<TapeRecord>& records, const EncoderOptions& options = {});

}  // namespace tape_signal
