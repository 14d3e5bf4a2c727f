// A machine's state as bytes, field by field. Each part of the machine lists its fields once, in
// a `state(Archive&)` function that serves both directions: StateSaver appends each field to a
// byte string, StateLoader reads each field back from one. Numbers are little-endian; a loader
// that runs out of bytes, or finds a value its part cannot take, fails and reads zeros from
// then on, so a caller checks `failed()` once at the end and nothing reads past its input.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The bits of a floating-point number as an integer of its size and back. Not std::bit_cast:
// the libc++ of Debian's emscripten, which builds the page, lacks it.
template <typename To, typename From>
    requires(sizeof(To) == sizeof(From))
To same_bits(const From& from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

template <typename T>
concept StateNumber = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// The unsigned integer a number or an enumeration is kept as.
template <typename T>
struct StateInteger {
    using type = std::make_unsigned_t<T>;
};
template <typename T>
    requires std::is_enum_v<T>
struct StateInteger<T> {
    using type = std::make_unsigned_t<std::underlying_type_t<T>>;
};

class StateSaver {
public:
    static constexpr bool loading = false;

    template <StateNumber T>
    void field(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            bytes.push_back(value ? 1 : 0);
        } else if constexpr (std::is_floating_point_v<T>) {
            field(same_bits<std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>>(value));
        } else {
            using Raw = typename StateInteger<T>::type;
            const auto raw = static_cast<Raw>(value);
            for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(raw >> (8 * i)));
        }
    }
    template <StateNumber T, size_t N>
    void field(const std::array<T, N>& values) {
        if constexpr (sizeof(T) == 1) {
            block(values.data(), N);
        } else {
            for (const T& value : values) field(value);
        }
    }
    template <StateNumber T, size_t N>
    void field(const T (&values)[N]) {
        for (const T& value : values) field(value);
    }
    template <typename T, size_t N, size_t M>
    void field(const std::array<std::array<T, M>, N>& rows) {
        for (const auto& row : rows) field(row);
    }
    template <size_t N>
    void field(const std::bitset<N>& bits) {
        for (size_t i = 0; i < N; i += 8) {
            uint8_t byte = 0;
            for (size_t b = 0; b < 8 && i + b < N; ++b) byte = static_cast<uint8_t>(byte | (bits[i + b] ? 1u << b : 0u));
            bytes.push_back(byte);
        }
    }
    // Byte strings of a bounded length (the loader refuses a longer one).
    void field(const std::string& text, size_t) {
        field(static_cast<uint32_t>(text.size()));
        block(text.data(), text.size());
    }
    void field(const std::vector<uint8_t>& data, size_t) {
        field(static_cast<uint32_t>(data.size()));
        block(data.data(), data.size());
    }
    void block(const void* data, size_t count) {
        if (count == 0) return;
        const auto* from = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + count);
    }
    // A condition on what was saved; true for a saver.
    bool check(bool) { return true; }

    std::vector<uint8_t> bytes;
};

class StateLoader {
public:
    static constexpr bool loading = true;

    explicit StateLoader(std::span<const uint8_t> input) : rest(input) {}

    template <StateNumber T>
    void field(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t raw = 0;
            field(raw);
            if (raw > 1) fail();
            value = raw == 1;
        } else if constexpr (std::is_floating_point_v<T>) {
            std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t> raw = 0;
            field(raw);
            value = same_bits<T>(raw);
        } else {
            using Raw = typename StateInteger<T>::type;
            Raw raw = 0;
            const uint8_t* from = take(sizeof(T));
            if (from) {
                for (size_t i = 0; i < sizeof(T); ++i) raw = static_cast<Raw>(raw | Raw{from[i]} << (8 * i));
            }
            value = static_cast<T>(raw);
        }
    }
    template <StateNumber T, size_t N>
    void field(std::array<T, N>& values) {
        if constexpr (sizeof(T) == 1) {
            block(values.data(), N);
        } else {
            for (T& value : values) field(value);
        }
    }
    template <StateNumber T, size_t N>
    void field(T (&values)[N]) {
        for (T& value : values) field(value);
    }
    template <typename T, size_t N, size_t M>
    void field(std::array<std::array<T, M>, N>& rows) {
        for (auto& row : rows) field(row);
    }
    template <size_t N>
    void field(std::bitset<N>& bits) {
        for (size_t i = 0; i < N; i += 8) {
            uint8_t byte = 0;
            field(byte);
            for (size_t b = 0; b < 8 && i + b < N; ++b) bits[i + b] = (byte >> b) & 1;
        }
    }
    void field(std::string& text, size_t longest) {
        const size_t count = length(longest);
        text.assign(count, '\0');
        block(text.data(), count);
    }
    void field(std::vector<uint8_t>& data, size_t longest) {
        const size_t count = length(longest);
        data.assign(count, 0);
        block(data.data(), count);
    }
    void block(void* data, size_t count) {
        if (count == 0) return;  // an empty string or vector may have no storage at all
        const uint8_t* from = take(count);
        if (from) {
            std::memcpy(data, from, count);
        } else {
            std::memset(data, 0, count);
        }
    }
    // A condition the part needs of what it read; false fails the load.
    bool check(bool holds) {
        if (!holds) fail();
        return holds;
    }
    void fail() {
        failed_ = true;
        rest = {};
    }

    bool failed() const { return failed_; }
    // Every byte taken, and nothing wrong: the input was exactly one state of this layout.
    bool complete() const { return !failed_ && rest.empty(); }

private:
    const uint8_t* take(size_t count) {
        if (failed_ || rest.size() < count) {
            fail();
            return nullptr;
        }
        const uint8_t* from = rest.data();
        rest = rest.subspan(count);
        return from;
    }
    size_t length(size_t longest) {
        uint32_t count = 0;
        field(count);
        if (count > longest || count > rest.size()) {
            fail();
            return 0;
        }
        return count;
    }

    std::span<const uint8_t> rest;
    bool failed_ = false;
};
