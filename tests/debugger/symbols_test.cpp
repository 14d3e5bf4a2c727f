// The symbol table: which of several names is shown, where label+offset ends, and merging.
#include <gtest/gtest.h>

#include <string>

#include "debugger/symbols.h"

namespace {

using debugger::SymbolKind;
using debugger::Symbols;

std::string address_name(const Symbols& symbols, uint16_t address) {
    std::string text;
    return symbols.append_address(text, address) ? text : "none";
}

TEST(Symbols, TheFirstNameAtAnAddressIsShown) {
    Symbols symbols;
    EXPECT_TRUE(symbols.add("first", 0x1200));
    EXPECT_TRUE(symbols.add("second", 0x1200));
    EXPECT_FALSE(symbols.add("first", 0x3000));
    EXPECT_EQ(address_name(symbols, 0x1200), "first");
    EXPECT_EQ(symbols.address_of("second"), 0x1200);
    EXPECT_EQ(symbols.address_of("first"), 0x1200);
    EXPECT_EQ(symbols.address_of("third"), std::nullopt);
    EXPECT_EQ(symbols.size(), 2U);
}

TEST(Symbols, LabelAtOrBelowReachesTheMaximumOffset) {
    Symbols symbols(0x10);
    symbols.add("low", 0x0000);
    symbols.add("high", 0xFFF0);
    symbols.add("NEAR", 0x0008, SymbolKind::value);
    symbols.add("FAR", 0x8000, SymbolKind::value);
    const auto at = [&](uint16_t address) {
        const auto location = symbols.label_at_or_below(address);
        return location ? std::string(location->name) + "+" + std::to_string(location->offset) : "none";
    };
    EXPECT_EQ(at(0x0000), "low+0");
    EXPECT_EQ(at(0x0009), "low+9");  // a value is no location
    EXPECT_EQ(at(0x0010), "low+16");
    EXPECT_EQ(at(0x0011), "none");
    EXPECT_EQ(at(0xFFFF), "high+15");
    EXPECT_EQ(address_name(symbols, 0x0008), "low+0x08");  // a label near comes first
    EXPECT_EQ(address_name(symbols, 0x8000), "FAR");
}

TEST(Symbols, LongOffsetsTakeFourDigits) {
    Symbols symbols(0x1000);
    symbols.add("table", 0x2000);
    EXPECT_EQ(address_name(symbols, 0x2012), "table+0x12");
    EXPECT_EQ(address_name(symbols, 0x2345), "table+0x0345");
}

TEST(Symbols, AddAllKeepsTheOrderOfAddingAndWhatIsHere) {
    Symbols other;
    other.add("zeta", 0x1000);
    other.add("alpha", 0x1000);
    other.add("taken", 0x2000);
    other.add("VALUE", 0x3000, SymbolKind::value);
    Symbols symbols;
    symbols.add("taken", 0x4000);
    symbols.add_all(other);
    EXPECT_EQ(address_name(symbols, 0x1000), "zeta");
    EXPECT_EQ(symbols.address_of("taken"), 0x4000);
    EXPECT_EQ(address_name(symbols, 0x3000), "VALUE");
    EXPECT_EQ(address_name(symbols, 0x3001), "none");
    EXPECT_EQ(symbols.size(), 4U);
}

}  // namespace
