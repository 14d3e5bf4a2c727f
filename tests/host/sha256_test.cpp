#include "host/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace {

std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct DigestCase {
    const char* name;
    std::string message;
    const char* digest;
    friend void PrintTo(const DigestCase& c, std::ostream* os) { *os << c.name; }
};

class Sha256Digests : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Digests, MatchTheKnownDigest) {
    const DigestCase& c = GetParam();
    EXPECT_EQ(lower_hex(sha256(bytes_of(c.message))), c.digest);
}

// The examples of FIPS 180-4, then messages that end just before, at and after the places
// where the padding needs a second block (digests from sha256sum).
INSTANTIATE_TEST_SUITE_P(
    Messages, Sha256Digests,
    ::testing::Values(
        DigestCase{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"bits_448", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"bits_896",
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
                   "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
                   "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        DigestCase{"a_55", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        DigestCase{"a_56", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        DigestCase{"a_63", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        DigestCase{"a_64", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        DigestCase{"a_65", std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        DigestCase{"a_119", std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        DigestCase{"a_120", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"}),
    CaseName());

TEST(Sha256, MillionAsGivenInPiecesOfOddSizes) {
    const std::string piece(997, 'a');
    Sha256 hash;
    size_t left = 1'000'000;
    for (size_t size = 1; left > 0; size = size * 7 % piece.size() + 1) {
        const size_t taken = std::min(size, left);
        hash.update(bytes_of(piece).first(taken));
        left -= taken;
    }
    EXPECT_EQ(lower_hex(hash.finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, SplitAnywhereGivesTheOneShotDigest) {
    std::vector<uint8_t> message(200);
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 37 + 11);
    const Sha256Digest whole = sha256(message);
    Sha256 hash;
    for (size_t split = 0; split <= message.size(); ++split) {
        hash.update(std::span(message).first(split));
        hash.update(std::span(message).subspan(split));
        ASSERT_EQ(hash.finish(), whole) << "split at " << split;
    }
}

TEST(Sha256, LowerHexGivesTwoDigitsPerByte) {
    EXPECT_EQ(lower_hex(std::vector<uint8_t>{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
    EXPECT_EQ(lower_hex({}), "");
}

}  // namespace
