// The last seconds of a machine, snapshot by snapshot, for stepping back through them. Each
// snapshot is the machine's state without the picture and the sound ring; the ring keeps the
// newest one whole and, for each older one, only how it differs from the next (mostly the
// memory pages a frame changed, run-length coded), so that many seconds take little memory. A
// step back restores the snapshot before the newest and lets the newest go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct Machine;

class RewindRing {
public:
    // capacity: the most snapshots kept; the oldest go first.
    explicit RewindRing(size_t capacity);

    // The machine as it is now becomes the newest snapshot.
    void push(Machine& machine);
    // The machine goes back to the snapshot before the newest, which is let go; false (and
    // the machine unchanged) when fewer than two are kept.
    bool step_back(Machine& machine);
    void clear();

    size_t size() const { return newest.empty() ? 0 : older.size() + 1; }
    // What the ring holds, in bytes.
    size_t memory_bytes() const;

private:
    // Run-length coded XOR of two snapshots; `whole` when their sizes differ.
    struct Difference {
        bool whole = false;
        std::vector<uint8_t> bytes;
    };

    static Difference difference(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to);
    static void undo(std::vector<uint8_t>& snapshot, const Difference& difference);

    size_t capacity;
    std::vector<uint8_t> newest;
    std::deque<Difference> older;  // older.back() turns newest into the snapshot before it
    size_t older_bytes = 0;
};
