/*
 * Tests the binary property-bag format that the button's design is saved in, and the PropertyBag
 * class that writes and reads it. Little-endian readers and RawEntryAt/WalkEntries parse bag bytes
 * without using PropertyBag, so the layout tests check ButtonDesign's output directly. A bag is a
 * 16-byte header followed by entries; each entry has a 12-byte header (type, name length, name
 * hash, relative next offset), two bytes per name character, then its value, and the entries are
 * chained by their next offsets. The remaining tests round-trip bags through WriteProperty, Save
 * and Load, and check that Load rejects corrupted and wrongly sized input.
 */
#include "button/property_bag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "button/design.h"
#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t U16At(const Bytes& b, std::size_t at) {
    // Little-endian. at() throws past the end, so a broken offset fails the test instead of
    // reading stray memory.
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return U16At(b, at) | (std::uint32_t{U16At(b, at + 2)} << 16);
}
// Signed, because the last entry's next offset is negative.
std::int32_t I32At(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(U32At(b, at));
}

// An entry as its stored header and name describe it, found at offset `at` of the bag.
struct RawEntry {
    std::size_t at = 0;  // from the start of the bag
    std::uint16_t type = 0;
    std::string name;
    std::uint32_t hash = 0;
    // Relative to this entry's own start; WalkEntries adds it to at.
    std::int32_t next = 0;
};

RawEntry RawEntryAt(const Bytes& bag, std::size_t at) {
    RawEntry e;
    e.at = at;
    e.type = U16At(bag, at);
    // A count of characters, not bytes.
    const std::uint16_t length = U16At(bag, at + 2);
    e.hash = U32At(bag, at + 4);
    e.next = I32At(bag, at + 8);
    for (std::size_t i = 0; i < length; ++i)
        e.name.push_back(static_cast<char>(U16At(bag, at + 12 + 2 * i)));
    return e;
}

// Follows the next offsets from the first entry (at 16) until one points back to it.
std::vector<RawEntry> WalkEntries(const Bytes& bag) {
    std::vector<RawEntry> entries;
    // The first entry starts right after the 16-byte header.
    std::size_t at = 16;
    // Caps the walk at 100 entries, so a broken chain cannot loop forever.
    for (int guard = 0; guard < 100; ++guard) {
        entries.push_back(RawEntryAt(bag, at));
        const std::int32_t next = entries.back().next;
        // Zero or negative means the offset points back to the first entry, which ends the chain.
        if (next <= 0) break;
        at += static_cast<std::size_t>(next);
    }
    return entries;
}

const Bytes& OkDesign() {
    // Built once and shared; the caption "Ok", the 15.75-point font and the 233 × 41 size are what
    // the layout tests read back.
    static const Bytes bag = ButtonDesign("Ok", 15.75, 233, 41);
    return bag;
}

TEST(PropertyNameHashTest, GivesTheStoredHashOfEachNameOfTheButtonsBag) {
    const struct {
        const char* name;
        std::uint32_t hash;
    } kCases[] = {
        {"_extentx", 0x4757F20B}, {"_extenty", 0x4757F20A}, {"btype", 0xE22E3A64},
        {"tx", 0x000E8078},       {"enab", 0xB80C12E3},     {"font", 0xBC0DF375},
        {"coltype", 0xE2D6FABA},  {"focusr", 0xD2FE513F},   {"bcol", 0x8C0DD16D},
        {"fcol", 0x8C0DD36D},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PropertyNameHash(c.name), c.hash);
    }
    // The hash is that of the lower-case name.
    EXPECT_EQ(PropertyNameHash("BTYPE"), 0xE22E3A64u);
    EXPECT_EQ(PropertyNameHash("FoCuSr"), 0xD2FE513Fu);
}

TEST(PropertyBagLayoutTest, TheOkButtonsBagHasItsHeaderAndLength308) {
    const Bytes& bag = OkDesign();
    // 316 = the 8 bytes up to and including the first length field, plus 308. Both length fields
    // count only the bytes after offset 8.
    ASSERT_EQ(bag.size(), 316u);
    EXPECT_EQ(bag[0], 'L');
    EXPECT_EQ(bag[1], 'B');
    EXPECT_EQ(U16At(bag, 2), 9);
    EXPECT_EQ(U32At(bag, 4), 308u);
    EXPECT_EQ(U32At(bag, 8), 0xB293u);
    EXPECT_EQ(U32At(bag, 12), 308u);
}

TEST(PropertyBagLayoutTest, EntriesComeInOrderWithTheirHashesChainedAndPaddedToFourBytes) {
    const Bytes& bag = OkDesign();
    const std::vector<RawEntry> entries = WalkEntries(bag);
    const std::vector<std::string> names = {"_extentx", "_extenty", "btype",  "tx",   "enab",
                                            "font",     "coltype",  "focusr", "bcol", "fcol"};
    // Type 8 appears only for the caption string and 13 only for the font. The two 11s hold 0xFFFF
    // values, and 3 is used for the numbers.
    const std::vector<std::uint16_t> types = {3, 3, 3, 8, 11, 13, 3, 11, 3, 3};
    ASSERT_EQ(entries.size(), names.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].type, types[i]);
        EXPECT_EQ(entries[i].hash, PropertyNameHash(names[i]));
        if (i + 1 < entries.size()) {
            EXPECT_GT(entries[i].next, 0);
            EXPECT_EQ(entries[i].next % 4, 0);
        }
    }
    // The last entry points back to the first, and ends the bag on a multiple of 4.
    const RawEntry& last = entries.back();
    // Points from the last entry's own start back to offset 16.
    EXPECT_EQ(last.next, -static_cast<std::int32_t>(last.at - 16));
    EXPECT_EQ((bag.size() - last.at) % 4, 0u);
    EXPECT_EQ(bag.size() - last.at, 24u);  // "fcol": 12 + 8 + 4
}

TEST(PropertyBagLayoutTest, ValuesAreStoredAsTheirTypesLayThemOut) {
    const Bytes& bag = OkDesign();
    const std::vector<RawEntry> entries = WalkEntries(bag);
    ASSERT_EQ(entries.size(), 10u);
    // The value follows the 12-byte header and two bytes per name character.
    auto valueAt = [](const RawEntry& e) { return e.at + 12 + 2 * e.name.size(); };

    EXPECT_EQ(I32At(bag, valueAt(entries[0])), 6165);  // 233 pixels in 0.01 mm
    EXPECT_EQ(I32At(bag, valueAt(entries[1])), 1085);  // 41 pixels
    EXPECT_EQ(I32At(bag, valueAt(entries[2])), 3);     // GradientRounded
    EXPECT_EQ(entries[3].next, 24);                    // "tx": 12 + 4 + 4 + 4
    const std::size_t tx = valueAt(entries[3]);
    // A string value is a 32-bit character count followed by two bytes per character.
    EXPECT_EQ(U32At(bag, tx), 2u);
    EXPECT_EQ(U16At(bag, tx + 4), 'O');
    EXPECT_EQ(U16At(bag, tx + 6), 'k');
    EXPECT_EQ(entries[4].next, 24);  // "enab": 12 + 8 + 2, padded
    // True is stored as 0xFFFF.
    EXPECT_EQ(U16At(bag, valueAt(entries[4])), 0xFFFF);
    EXPECT_EQ(I32At(bag, valueAt(entries[6])), 2);  // CustomColors
    EXPECT_EQ(U16At(bag, valueAt(entries[7])), 0xFFFF);
    EXPECT_EQ(U32At(bag, valueAt(entries[8])), 0x0000FFFFu);
    EXPECT_EQ(U32At(bag, valueAt(entries[9])), 0x00FF0000u);

    // The font: the standard font object's class, then its stream.
    const Bytes expectedFont = {0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11,
                                0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51,  // class identifier
                                0x01,                                            // version
                                0x00, 0x00,                                      // character set
                                0x00,                                            // style flags
                                0xBC, 0x02,                                      // weight 700
                                0x3C, 0x67, 0x02, 0x00,  // 157500 = 15.75 pt
                                0x05, 'A',  'r',  'i',  'a',  'l'};
    const std::size_t font = valueAt(entries[5]);
    EXPECT_EQ(Bytes(bag.begin() + static_cast<std::ptrdiff_t>(font),
                    bag.begin() + static_cast<std::ptrdiff_t>(font + expectedFont.size())),
              expectedFont);
    EXPECT_EQ(entries[5].next, 52);  // 12 + 8 + 16 + 16, already a multiple of 4
}

TEST(PropertyBagTest, SavedBagsReadBackEntryForEntry) {
    PropertyBag bag;
    StdFont font;
    font.name = "Courier New";
    font.points = 9.75;
    font.weight = 400;
    font.charset = 238;
    font.italic = true;
    font.strikethrough = true;
    bag.WriteProperty("Number", -123456);
    bag.WriteProperty("empty", std::string());
    // Mixes a plain name, an empty string, non-ASCII UTF-8 text, both booleans and a font with
    // non-default attributes, so that each value kind must survive Save and Load.
    bag.WriteProperty("text", std::string("Zärvellion \xE2\x9C\x93 \xF0\x9F\x8E\xB2"));
    bag.WriteProperty("yes", true);
    bag.WriteProperty("no", false);
    bag.WriteProperty("font", font);
    const PropertyBag read = PropertyBag::Load(bag.Save());
    EXPECT_EQ(read.Entries(), bag.Entries());
    // Names are stored in lower case, whatever case they were written in.
    EXPECT_EQ(read.Entries().front().name, "number");
}

TEST(PropertyBagTest, AnEmptyBagIsJustItsHeaderAndReadsBackEmpty) {
    const Bytes bytes = PropertyBag().Save();
    EXPECT_EQ(bytes.size(), 16u);
    // The 8 bytes after offset 8 are the second length field and nothing else.
    EXPECT_EQ(U32At(bytes, 4), 8u);
    EXPECT_TRUE(PropertyBag::Load(bytes).Entries().empty());
}

TEST(PropertyBagTest, ASingleEntryPointsBackToItself) {
    PropertyBag bag;
    bag.WriteProperty("x", 1);
    const Bytes bytes = bag.Save();
    // The next offset of the first entry sits at 16 + 8. Zero points back to the entry itself.
    EXPECT_EQ(I32At(bytes, 16 + 8), 0);
    EXPECT_EQ(PropertyBag::Load(bytes).Entries(), bag.Entries());
}

TEST(PropertyBagTest, NamesMatchWithoutRegardToCase) {
    PropertyBag bag;
    bag.WriteProperty("BType", 5);
    EXPECT_EQ(bag.ReadLong("btype", 0), 5);
    EXPECT_EQ(bag.ReadLong("BTYPE", 0), 5);
    // The stored name keeps the lower-case form.
    bag.WriteProperty("BTYPE", 6);  // replaces, does not add
    ASSERT_EQ(bag.Entries().size(), 1u);
    EXPECT_EQ(bag.Entries()[0].name, "btype");
    EXPECT_EQ(bag.ReadLong("bType", 0), 6);
}

TEST(PropertyBagTest, StoredUpperCaseNamesAreFoundByAnyCase) {
    // The hash is of the lower-case name, so a name stored in upper case keeps its hash.
    PropertyBag bag;
    bag.WriteProperty("tx", std::string("Exit"));
    Bytes bytes = bag.Save();
    // Raises the low bytes of both name characters to upper case. The stored hash still matches,
    // because it is computed from the lower-case name.
    bytes[16 + 12] = 'T';
    bytes[16 + 14] = 'X';
    const PropertyBag read = PropertyBag::Load(bytes);
    EXPECT_EQ(read.ReadString("Tx", ""), "Exit");
}

TEST(PropertyBagTest, MissingEntriesGiveTheDefault) {
    const PropertyBag bag;
    EXPECT_EQ(bag.ReadLong("btype", 2), 2);
    EXPECT_EQ(bag.ReadString("tx", "none"), "none");
    EXPECT_TRUE(bag.ReadBoolean("enab", true));
    EXPECT_EQ(bag.ReadFont("font", StdFont{}), StdFont{});
    // Find gives nullptr for a name the bag does not hold.
    EXPECT_EQ(bag.Find("btype"), nullptr);
}

TEST(PropertyBagTest, ValuesOfAnotherKindConvertAsTheRunTimeAssignsThem) {
    PropertyBag bag;
    bag.WriteProperty("number-text", std::string(" 42 "));
    bag.WriteProperty("word", std::string("yellow"));
    bag.WriteProperty("true", true);
    bag.WriteProperty("zero", 0);
    bag.WriteProperty("font", StdFont{});
    // Surrounding spaces are accepted, true reads as −1, and 0 reads as "0" and False.
    EXPECT_EQ(bag.ReadLong("number-text", 0), 42);
    EXPECT_EQ(bag.ReadLong("true", 0), -1);
    EXPECT_EQ(bag.ReadString("zero", ""), "0");
    EXPECT_FALSE(bag.ReadBoolean("zero", true));
    EXPECT_EQ(bag.ReadString("true", ""), "True");

    auto errorOf = [](auto read) {
        try {
            read();
        } catch (const vb::RuntimeError& e) {
            return e.Code();
        }
        // Zero means no error was thrown.
        return 0;
    };
    EXPECT_EQ(errorOf([&] { bag.ReadLong("word", 0); }), 13);
    EXPECT_EQ(errorOf([&] { bag.ReadLong("font", 0); }), 13);
    EXPECT_EQ(errorOf([&] { bag.ReadFont("zero", StdFont{}); }), 13);
}

TEST(PropertyBagTest, BoldIsCarriedByTheWeight) {
    StdFont font;
    // Of these weights, 600 and 700 count as bold, and 550 and 400 do not.
    for (const auto& [weight, bold] : {std::pair{400, false}, std::pair{550, false},
                                       std::pair{600, true}, std::pair{700, true}}) {
        font.weight = static_cast<std::int16_t>(weight);
        EXPECT_EQ(font.Bold(), bold) << weight;
    }
}

// Corrupts one copy of the "Ok" design per case; each must be refused.
TEST(PropertyBagTest, MalformedBagsAreRefused) {
    const Bytes& good = OkDesign();
    const std::vector<RawEntry> entries = WalkEntries(good);
    const std::size_t last = entries.back().at;
    // The font value's offset: the entry header (12 bytes) plus the name "font" (8 bytes).
    const std::size_t font = entries[5].at + 12 + 8;
    const struct {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } kCases[] = {
        {"signature", 1, 'C'},
        {"version", 2, 8},
        {"length", 4, 0x35},
        {"tag", 8, 0x94},
        {"second length", 12, 0x35},
        {"name hash", 16 + 4, 0x00},
        {"name character", 16 + 12, 'X'},
        {"value type", 16, 5},
        {"object class", font, 0x04},
        {"font stream version", font + 16, 2},
        {"last entry not pointing back", last + 8, 0xF0},
        {"next offset past the end", 16 + 9, 0x40},
        {"next offset inside the entry", 16 + 8, 4},
        {"string length past the end", entries[3].at + 16 + 2, 0x7F},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy, so only one byte is corrupted at a time.
        Bytes bad = good;
        // Makes sure the new value really changes the byte, so no case passes without corrupting
        // anything.
        ASSERT_NE(bad.at(c.at), c.value);
        bad[c.at] = c.value;
        EXPECT_THROW(PropertyBag::Load(bad), std::invalid_argument);
    }
}

TEST(PropertyBagTest, EveryTruncationAndAnExtraByteAreRefused) {
    const Bytes& good = OkDesign();
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        // Every proper prefix, including the empty one, must be refused.
        EXPECT_THROW(PropertyBag::Load(std::span(good.data(), size)), std::invalid_argument);
    }
    Bytes longer = good;
    longer.push_back(0);
    // A single trailing byte is refused too, so the stored lengths must match the input size
    // exactly.
    EXPECT_THROW(PropertyBag::Load(longer), std::invalid_argument);
}

}  // namespace
}  // namespace zv
