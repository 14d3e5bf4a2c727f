#include "host/rewind_ring.h"

#include <algorithm>

#include "host/machine.h"
#include "host/machine_state.h"

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get_u32(const std::vector<uint8_t>& in, size_t& at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{in[at + static_cast<size_t>(i)]} << (8 * i);
    at += 4;
    return value;
}

// The sections one after another, each as its id, its length and its bytes.
std::vector<uint8_t> flatten(const std::vector<StateSection>& sections) {
    std::vector<uint8_t> bytes;
    for (const StateSection& section : sections) {
        put_u32(bytes, section.id);
        put_u32(bytes, static_cast<uint32_t>(section.bytes.size()));
        bytes.insert(bytes.end(), section.bytes.begin(), section.bytes.end());
    }
    return bytes;
}

std::vector<StateSection> sections_of(const std::vector<uint8_t>& bytes) {
    std::vector<StateSection> sections;
    for (size_t at = 0; at < bytes.size();) {
        StateSection section;
        section.id = get_u32(bytes, at);
        const uint32_t length = get_u32(bytes, at);
        section.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        sections.push_back(std::move(section));
    }
    return sections;
}

}  // namespace

RewindRing::RewindRing(size_t most) : capacity(std::max<size_t>(most, 1)) {}

void RewindRing::push(Machine& machine) {
    std::vector<uint8_t> snapshot = flatten(save_machine_state(machine, false));
    if (!newest.empty()) {
        older.push_back(difference(snapshot, newest));
        older_bytes += older.back().bytes.size();
        while (older.size() + 1 > capacity) {
            older_bytes -= older.front().bytes.size();
            older.pop_front();
        }
    }
    newest = std::move(snapshot);
}

bool RewindRing::step_back(Machine& machine) {
    if (older.empty()) return false;
    undo(newest, older.back());
    older_bytes -= older.back().bytes.size();
    older.pop_back();
    restore_trusted_state(machine, sections_of(newest), false);
    return true;
}

void RewindRing::clear() {
    newest.clear();
    older.clear();
    older_bytes = 0;
}

size_t RewindRing::memory_bytes() const { return newest.size() + older_bytes + older.size() * sizeof(Difference); }

// Runs of bytes that are the same in both (a count) and runs that differ (a count and the XOR
// of each pair of bytes), one after another.
RewindRing::Difference RewindRing::difference(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
    Difference result;
    if (from.size() != to.size()) {
        result.whole = true;
        result.bytes = to;
        return result;
    }
    size_t at = 0;
    while (at < from.size()) {
        size_t same = at;
        while (same < from.size() && from[same] == to[same]) ++same;
        size_t differ = same;
        while (differ < from.size() && from[differ] != to[differ]) ++differ;
        put_u32(result.bytes, static_cast<uint32_t>(same - at));
        put_u32(result.bytes, static_cast<uint32_t>(differ - same));
        for (size_t i = same; i < differ; ++i) result.bytes.push_back(static_cast<uint8_t>(from[i] ^ to[i]));
        at = differ;
    }
    return result;
}

void RewindRing::undo(std::vector<uint8_t>& snapshot, const Difference& change) {
    if (change.whole) {
        snapshot = change.bytes;
        return;
    }
    size_t at = 0;
    for (size_t read = 0; read < change.bytes.size();) {
        at += get_u32(change.bytes, read);
        const uint32_t count = get_u32(change.bytes, read);
        for (uint32_t i = 0; i < count; ++i) snapshot[at++] ^= change.bytes[read++];
    }
}
