// The data recorder: a read tape and a save tape, each an MZT image file (records of a 128-byte
// header followed by its data block) or a WAV recording of the cassette signal, moved whole
// between the tapes and the machine's memory. A recording read is decoded as it goes in and
// read as the MZT image of its records; a recording saved to takes each block as its signal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/machine_events.h"
#include "tape/read_tape_contents.h"
#include "tape/save_tape_signal.h"
#include "tape/signal/tape_record.h"

class DEVICE;
class TapeFile;
class TapeTimeline;
class TapeTransport;

class DataRecorder {
public:
    static constexpr int32_t TAPE_NOTIFY = 0xFFFF;
    static constexpr int32_t TAPE_AT_TOP = 0;
    static constexpr int32_t TAPE_IN_MIDDLE = 1;
    static constexpr int32_t TAPE_WRITTEN = 2;

    // memory: the memory map as the processor sees it; ram: the 64 KB RAM behind it, where the
    // monitor's header area lives whatever the bank state.
    DataRecorder(DEVICE& memory, uint8_t* ram);
    ~DataRecorder();
    DataRecorder(const DataRecorder&) = delete;
    DataRecorder& operator=(const DataRecorder&) = delete;

    // Machine side. Mode 0: header to or from the monitor's area at 10F0, length and address
    // from 1102 and 1104; mode 1: length and address as given. Non-zero answers success.
    //
    // On a read tape whose records chain, reads keep to the records: a header read delivers the
    // next record's header, past the data of the current one not read yet, and a data read that
    // does not follow a header read delivers the next record's data under that record's header.
    // Verify compares memory with the block of the most recent data transfer: the block a data
    // read delivered, or the block a data write put on the save tape, as the file now holds it.
    int32_t tape_read_header(int32_t mode, uint32_t length, uint32_t address);
    int32_t tape_read_data(int32_t mode, uint32_t length, uint32_t address);
    int32_t tape_verify(int32_t& matched, int32_t mode, uint32_t length, uint32_t address);
    int32_t tape_write_header(int32_t mode, uint32_t length, uint32_t address);
    int32_t tape_write_data(int32_t mode, uint32_t length, uint32_t address);

    // The cassette signal's side. The read tape's records as the signal plays them; nothing
    // while no read tape is in or it holds no record.
    TapeTimeline* read_signal();
    // Counts the changes of what read_signal answers (a tape in or out, its file changed).
    uint64_t read_signal_changes() const { return contents.changes(); }
    bool save_tape_is_recording() const;
    // What a program wrote on the cassette bit, onto the save tape: level runs onto a recording
    // (going on from from_ns into the signal), a record decoded from them onto an MZT image.
    // False when the tape did not take it.
    bool record_levels(const std::vector<save_tape_signal::LevelRun>& runs, int64_t from_ns);
    bool record_decoded(const tape_signal::TapeRecord& record);
    // Why a signal written could not be kept on an MZT save tape.
    void report_unsaved_signal(const std::string& why);

    // Host side: what the Load and Save menus do with a tape file.
    bool insert_read_tape(const std::string& path);
    bool insert_save_tape(const std::string& path);
    void eject_read_tape();
    void eject_save_tape();
    // Load "Rewind to top": the next read starts at the tape's beginning.
    void rewind_read_tape();
    // Whether the save tape's file holds data, which Save "Rewind to top" would empty.
    bool save_tape_holds_data() const;
    // Save "Rewind to top": the next header written starts the tape anew; a file that holds
    // data is emptied by that header, as the user has agreed.
    void rewind_save_tape();
    // Save "Forward to end": the next header written is appended.
    void forward_save_tape();
    // For a run that ends, however it ends: a header just written whose data block never
    // followed is taken off the save tape, so that the tape does not end in half a record.
    // Also done when the recorder goes.
    void take_back_unfinished_record();

    // The tapes' names and places, the header in the buffer and the block verify compares with.
    // The read tape's size and time of change go with it, so that a restore can tell whether the
    // file is still the one that was read.
    template <class Archive>
    void state(Archive& archive);
    // After a restore: the read tape goes in again at its place if its file is unchanged, and
    // is ejected otherwise; the save tape goes in again at its end, so a restore never cuts or
    // rewrites what it holds. Answers a line for each tape that could not come back.
    std::vector<std::string> reconnect_tapes();

    std::array<uint8_t, 128 + 65536> tape_buffer{};
    bool read_tape_inserted = false;
    bool save_tape_inserted = false;
    std::string read_tape_dir;
    std::string read_tape_path;
    std::string save_tape_dir;
    std::string save_tape_path;
    uint32_t read_position = 0;
    uint32_t read_tape_size = 0;
    int32_t write_from_top = 1;
    // Where the notices and messages go.
    MachineEvents* events = nullptr;
    // The deck that moves the read tape under the cassette signal, when there is one.
    TapeTransport* transport = nullptr;

private:
    struct Block {
        uint32_t length;
        uint32_t address;
    };
    // A header record written to the save tape whose data block has not followed yet.
    struct UnfinishedRecord {
        std::string path;
        uint64_t start;
        uint64_t end;         // the tape's length with it
        bool announces_data;  // its size is not 0, so a record without data is half a record
    };
    enum class Transfer { none, read, written };
    struct WrittenBlock {
        std::string path;
        uint64_t start = 0;
        uint32_t length = 0;
        // On a recording, which cannot be read back byte by byte: the bytes, and the tape's
        // length with their signal.
        bool as_signal = false;
        std::vector<uint8_t> bytes;
        uint64_t end = 0;
    };
    // The read tape's record boundaries as last walked, kept while its file stays the same.
    struct RecordChain {
        std::string path;
        uint32_t size = 0;
        std::filesystem::file_time_type modified{};
        std::vector<uint32_t> starts;
    };

    uint8_t* tape_data() { return tape_buffer.data() + 128; }
    Block block_for(int32_t mode, uint32_t length, uint32_t address) const;
    int32_t read_header_here(int32_t mode, uint32_t length, uint32_t address);
    int32_t read_data_here(int32_t mode, uint32_t length, uint32_t address);
    // Before a read: where the signal has taken the tape since a routine last left it. After
    // one: the signal goes on from where the routine left the tape.
    void follow_signal();
    void leave_signal();
    bool read_tape_is_recording() const;
    // The contents of the tape in now, taken again when a restored state has put another in;
    // nothing without a tape, or when its contents cannot be had.
    ReadTapeContents* contents_now();
    TapeFile open_read_tape();
    // The image's length: the file's, or a recording's decoded image's.
    std::optional<uint64_t> read_tape_length();
    bool measure_read_tape();  // false when the tape is no readable regular file
    int32_t end_of_tape();
    int32_t fail_loading();
    // On a chained tape, the first record start at or after read_position (the tape's size when
    // none is left); nothing when the records do not chain.
    std::optional<uint32_t> next_record_start(TapeFile& file);
    // The bytes verify compares with; nothing when there is no block to compare with.
    std::optional<std::vector<uint8_t>> last_transferred_block() const;
    void forget_transfers_of(Transfer kind);
    // Writes count bytes to the save tape; answers where they begin.
    std::optional<uint64_t> write_save_tape(const char* mode, const uint8_t* bytes, size_t count);
    // Whether the next write starts the tape anew: once, and only when the user agreed or
    // nothing is lost.
    bool take_from_top();
    // Cuts the save tape back to a length it had.
    void cut_save_tape(uint64_t length);
    std::optional<uint64_t> unfinished_record_start() const;
    void notify(int32_t code);
    void show_message(const std::string& text);

    DEVICE& memory;
    uint8_t* ram;
    // Set only by an answered "Rewind to top"; without it a from-top header write never
    // empties a file that holds data.
    bool emptying_confirmed = false;
    std::optional<UnfinishedRecord> header_awaiting_data;
    bool header_just_read = false;
    std::optional<RecordChain> chain;
    Transfer last_transfer = Transfer::none;
    std::vector<uint8_t> block_read;
    WrittenBlock block_written;
    // The read tape as it was when a state was taken or restored.
    int64_t read_tape_modified_ns = 0;
    ReadTapeContents contents;
    // The place in the signal where a routine last left the read tape.
    int64_t signal_left_ns = 0;
};
