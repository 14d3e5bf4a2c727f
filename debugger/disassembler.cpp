// Decodes by the opcode's fields, as the processor does: x (bits 7-6), y (5-3), z (2-0), and
// y split into p (5-4) and q (3).
#include "debugger/disassembler.h"

#include "debugger/hex_text.h"

namespace debugger {

namespace {

constexpr const char* registers[8] = {"b", "c", "d", "e", "h", "l", "(hl)", "a"};
constexpr const char* pairs_with_sp[4] = {"bc", "de", "hl", "sp"};
constexpr const char* pairs_with_af[4] = {"bc", "de", "hl", "af"};
constexpr const char* conditions[8] = {"nz", "z", "nc", "c", "po", "pe", "p", "m"};
constexpr const char* arithmetic[8] = {"add a, ", "adc a, ", "sub ", "sbc a, ", "and ", "xor ", "or ", "cp "};
constexpr const char* rotations[8] = {"rlc ", "rrc ", "rl ", "rr ", "sla ", "sra ", "sli ", "srl "};
constexpr const char* accumulator_ops[8] = {"rlca", "rrca", "rla", "rra", "daa", "cpl", "scf", "ccf"};
constexpr const char* block_ops[4][4] = {
    {"ldi", "cpi", "ini", "outi"}, {"ldd", "cpd", "ind", "outd"},
    {"ldir", "cpir", "inir", "otir"}, {"lddr", "cpdr", "indr", "otdr"}};
constexpr const char* interrupt_modes[8] = {"0", "0", "1", "2", "0", "0", "1", "2"};

constexpr uint8_t prefix_cb = 0xCB, prefix_dd = 0xDD, prefix_ed = 0xED, prefix_fd = 0xFD;

class Decoder {
public:
    Decoder(std::string& text, const Memory& memory, uint16_t address, const Symbols* symbols)
        : text_(text), memory_(memory), address_(address), symbols_(symbols) {}

    uint8_t run() {
        text_.clear();
        if (memory_.readable == 0) return 0;
        const uint8_t op = next();
        if (op == prefix_dd || op == prefix_fd) {
            index_ = op == prefix_dd ? "ix" : "iy";
            indexed();
        } else {
            unprefixed(op);
        }
        if (short_) bytes_as_data();
        return length_;
    }

private:
    uint8_t next() {
        if (length_ == memory_.readable) {
            short_ = true;
            return 0;
        }
        return memory_.read(memory_.context, static_cast<uint16_t>(address_ + length_++));
    }
    uint16_t next_word() {
        const uint8_t low = next();
        return static_cast<uint16_t>(low | next() << 8);
    }

    void put(const char* part) { text_ += part; }
    void put_byte(uint8_t value) { append_hex(text_, value, 2); }
    void put_word(uint16_t value) { append_hex(text_, value, 4); }
    void put_address(uint16_t address) {
        if (!symbols_ || !symbols_->append_address(text_, address)) put_word(address);
    }
    void put_immediate_word() {
        const uint16_t value = next_word();
        if (!symbols_ || !symbols_->append_exact_label(text_, value)) put_word(value);
    }
    void put_memory_operand() {
        put("(");
        put_address(next_word());
        put(")");
    }
    void put_relative_target() {
        const auto displacement = static_cast<int8_t>(next());
        put_address(static_cast<uint16_t>(address_ + length_ + displacement));
    }
    void put_indexed(int8_t displacement) {
        put("(");
        put(index_);
        put(displacement < 0 ? "-" : "+");
        put_byte(static_cast<uint8_t>(displacement < 0 ? -displacement : displacement));
        put(")");
    }

    // Register r of an opcode field. Under a prefix, h and l are the index register's halves
    // unless the instruction also names (ix+d), which then takes the displacement's place.
    void put_register(uint8_t r, bool halves = true) {
        if (index_ && r == 6) {
            index_used_ = true;
            put_indexed(static_cast<int8_t>(next()));
        } else if (index_ && halves && (r == 4 || r == 5)) {
            index_used_ = true;
            put(index_);
            put(r == 4 ? "h" : "l");
        } else {
            put(registers[r]);
        }
    }
    void put_pair(const char* const (&pairs)[4], uint8_t p) {
        if (index_ && p == 2) {
            put_hl();
        } else {
            put(pairs[p]);
        }
    }
    void put_hl() {
        if (index_) {
            index_used_ = true;
            put(index_);
        } else {
            put("hl");
        }
    }

    // The bytes read so far as data.
    void bytes_as_data() {
        text_ = "db ";
        for (uint8_t i = 0; i < length_; ++i) {
            if (i > 0) put(", ");
            put_byte(memory_.read(memory_.context, static_cast<uint16_t>(address_ + i)));
        }
        short_ = false;
    }

    void indexed() {
        const uint8_t op = next();
        if (op == prefix_cb) {
            indexed_bit_operation();
        } else if (op != prefix_dd && op != prefix_fd && op != prefix_ed) {
            unprefixed(op);
        }
        // A prefix that changed nothing runs on its own; the instruction after it is the next,
        // however many bytes it would need.
        if (!index_used_) {
            length_ = 1;
            bytes_as_data();
        }
    }

    void unprefixed(uint8_t op) {
        const uint8_t x = op >> 6, y = op >> 3 & 7, z = op & 7, p = y >> 1, q = y & 1;
        switch (x) {
        case 0: return block_zero(y, z, p, q);
        case 1:
            if (op == 0x76) return put("halt");
            put("ld ");
            put_register(y, z != 6);
            put(", ");
            return put_register(z, y != 6);
        case 2:
            put(arithmetic[y]);
            return put_register(z);
        default: return block_three(y, z, p, q);
        }
    }

    void block_zero(uint8_t y, uint8_t z, uint8_t p, uint8_t q) {
        switch (z) {
        case 0:
            if (y == 0) return put("nop");
            if (y == 1) return put("ex af, af'");
            put(y == 2 ? "djnz " : "jr ");
            if (y >= 4) {
                put(conditions[y - 4]);
                put(", ");
            }
            return put_relative_target();
        case 1:
            if (q == 0) {
                put("ld ");
                put_pair(pairs_with_sp, p);
                put(", ");
                return put_immediate_word();
            }
            put("add ");
            put_hl();
            put(", ");
            return put_pair(pairs_with_sp, p);
        case 2: return indirect_load(p, q);
        case 3:
            put(q == 0 ? "inc " : "dec ");
            return put_pair(pairs_with_sp, p);
        case 4:
        case 5:
            put(z == 4 ? "inc " : "dec ");
            return put_register(y);
        case 6:
            put("ld ");
            put_register(y);
            put(", ");
            return put_byte(next());
        default: return put(accumulator_ops[y]);
        }
    }

    void indirect_load(uint8_t p, uint8_t q) {
        static constexpr const char* through_pair[4] = {"(bc)", "(de)", nullptr, nullptr};
        put("ld ");
        if (q == 0) {
            if (p < 2) {
                put(through_pair[p]);
            } else {
                put_memory_operand();
            }
            put(", ");
            return p == 2 ? put_hl() : put("a");
        }
        p == 2 ? put_hl() : put("a");
        put(", ");
        if (p < 2) return put(through_pair[p]);
        put_memory_operand();
    }

    void block_three(uint8_t y, uint8_t z, uint8_t p, uint8_t q) {
        switch (z) {
        case 0:
            put("ret ");
            return put(conditions[y]);
        case 1:
            if (q == 0) {
                put("pop ");
                return put_pair(pairs_with_af, p);
            }
            if (p == 0) return put("ret");
            if (p == 1) return put("exx");
            if (p == 2) {
                put("jp (");
                put_hl();
                return put(")");
            }
            put("ld sp, ");
            return put_hl();
        case 2:
        case 4:
            put(z == 2 ? "jp " : "call ");
            put(conditions[y]);
            put(", ");
            return put_address(next_word());
        case 3: return block_three_three(y);
        case 5:
            if (q == 0) {
                put("push ");
                return put_pair(pairs_with_af, p);
            }
            if (p == 0) {
                put("call ");
                return put_address(next_word());
            }
            // Only ED gets here: DD and FD are taken as prefixes first, and under them ED is not
            // decoded.
            return extended(next());
        case 6:
            put(arithmetic[y]);
            return put_byte(next());
        default:
            put("rst ");
            return put_byte(static_cast<uint8_t>(y * 8));
        }
    }

    void block_three_three(uint8_t y) {
        switch (y) {
        case 0:
            put("jp ");
            return put_address(next_word());
        case 1: return bit_operation(next());
        case 2:
            put("out (");
            put_byte(next());
            return put("), a");
        case 3:
            put("in a, (");
            put_byte(next());
            return put(")");
        case 4:
            put("ex (sp), ");
            return put_hl();
        case 5: return put("ex de, hl");  // no prefix changes it
        case 6: return put("di");
        default: return put("ei");
        }
    }

    // The mnemonic of a CB-table opcode, with the bit number where it has one.
    void put_bit_mnemonic(uint8_t op) {
        const uint8_t x = op >> 6, y = op >> 3 & 7;
        if (x == 0) return put(rotations[y]);
        put(x == 1 ? "bit " : x == 2 ? "res " : "set ");
        text_ += static_cast<char>('0' + y);
        put(", ");
    }

    void bit_operation(uint8_t op) {
        put_bit_mnemonic(op);
        put(registers[op & 7]);
    }

    // DDCB d op and FDCB d op: the displacement comes before the opcode. Every form works on
    // (ix+d); those with a register other than (hl) in z also copy the result there, but BIT,
    // which writes nothing, is the same for every z.
    void indexed_bit_operation() {
        index_used_ = true;
        const auto displacement = static_cast<int8_t>(next());
        const uint8_t op = next();
        const uint8_t x = op >> 6, z = op & 7;
        put_bit_mnemonic(op);
        put_indexed(displacement);
        if (x != 1 && z != 6) {
            put(", ");
            put(registers[z]);
        }
    }

    void extended(uint8_t op) {
        const uint8_t x = op >> 6, y = op >> 3 & 7, z = op & 7, p = y >> 1, q = y & 1;
        if (x == 1) return extended_block_one(y, z, p, q);
        if (x == 2 && z <= 3 && y >= 4) return put(block_ops[y - 4][z]);
        bytes_as_data();
    }

    void extended_block_one(uint8_t y, uint8_t z, uint8_t p, uint8_t q) {
        switch (z) {
        case 0:
            put("in ");
            put(y == 6 ? "f" : registers[y]);
            return put(", (c)");
        case 1:
            put("out (c), ");
            return put(y == 6 ? "0" : registers[y]);
        case 2:
            put(q == 0 ? "sbc hl, " : "adc hl, ");
            return put(pairs_with_sp[p]);
        case 3:
            put("ld ");
            if (q == 0) {
                put_memory_operand();
                put(", ");
                return put(pairs_with_sp[p]);
            }
            put(pairs_with_sp[p]);
            put(", ");
            return put_memory_operand();
        case 4: return put("neg");
        case 5: return put(y & 1 ? "reti" : "retn");  // the copies with odd y end an interrupt too
        case 6:
            put("im ");
            return put(interrupt_modes[y]);
        default: {
            static constexpr const char* transfers[6] = {"ld i, a", "ld r, a", "ld a, i", "ld a, r", "rrd", "rld"};
            if (y < 6) return put(transfers[y]);
            bytes_as_data();
        }
        }
    }

    std::string& text_;
    const Memory& memory_;
    const uint16_t address_;
    const Symbols* const symbols_;
    const char* index_ = nullptr;  // "ix" or "iy" under a prefix
    bool index_used_ = false;
    bool short_ = false;  // an instruction needed more bytes than were readable
    uint8_t length_ = 0;
};

}  // namespace

uint8_t disassemble_into(std::string& text, const Memory& memory, uint16_t address, const Symbols* symbols) {
    return Decoder(text, memory, address, symbols).run();
}

}  // namespace debugger
