#include "tape/data_recorder.h"

#include "device/device.h"

DataRecorder::DataRecorder(DEVICE& memory_map, uint8_t* machine_ram) : memory(memory_map), ram(machine_ram) {}

// Until the recorder's operations land, every call answers as with no tape inserted.
int32_t DataRecorder::tape_read_header(int32_t, uint32_t, uint32_t) { return 0; }
int32_t DataRecorder::tape_read_data(int32_t, uint32_t, uint32_t) { return 0; }
int32_t DataRecorder::tape_verify(int32_t& matched, int32_t, uint32_t, uint32_t) {
    matched = 0;
    return 0;
}
int32_t DataRecorder::tape_write_header(int32_t, uint32_t, uint32_t) { return 0; }
int32_t DataRecorder::tape_write_data(int32_t, uint32_t, uint32_t) { return 0; }
bool DataRecorder::choose_read_tape() { return false; }
bool DataRecorder::choose_save_tape() { return false; }
bool DataRecorder::insert_read_tape(const std::string&) { return false; }
bool DataRecorder::insert_save_tape(const std::string&) { return false; }
void DataRecorder::eject_read_tape() {}
void DataRecorder::eject_write_tape() {}
