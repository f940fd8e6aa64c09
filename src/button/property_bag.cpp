/*
 * Converts a bag of named property values (integer, string, Boolean, font) to a little-endian byte
 * layout and parses it back. Writer appends bytes and can overwrite four of them later; Reader
 * consumes a span and throws through Malformed when too few bytes remain. Save builds the entries
 * in one buffer, patching each entry's next offset once its padded size is known, then puts the
 * header in front. Load checks the header and walks the entries by those offsets until one points
 * back to the first. Names are lower-cased on every write, find and load, so lookups ignore ASCII
 * case.
 */
#include "button/property_bag.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/vb/numbers.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"

namespace zv {

namespace {

constexpr std::uint16_t kVersion = 9;
constexpr std::uint32_t kTag = 0xB293;
// 2 + 2 + 4 + 4 + 4 bytes; the entry area, and every next offset, counts from here.
constexpr std::size_t kHeaderSize = 16;  // signature, version, length, tag, length

// Written as each entry's 16-bit type field; TypeOf maps the PropertyValue alternatives onto
// these.
enum ValueType : std::uint16_t { kLong = 3, kString = 8, kBoolean = 11, kObject = 13 };

// {0BE35203-8F91-11CE-9DE3-00AA004BB851}, the standard font object, as a GUID is stored.
constexpr std::array<std::uint8_t, 16> kStdFontClass = {
    0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};
constexpr std::uint8_t kFontStreamVersion = 1;
constexpr std::uint8_t kItalicFlag = 0x02;
constexpr std::uint8_t kUnderlineFlag = 0x04;
constexpr std::uint8_t kStrikethroughFlag = 0x08;

// Every parse failure surfaces as std::invalid_argument; [[noreturn]] lets ReadValue's default
// case end without a return.
[[noreturn]] void Malformed(const char* what) {
    throw std::invalid_argument(std::string("malformed property bag: ") + what);
}

// Only A to Z change, so bytes of multibyte UTF-8 characters pass through untouched and non-ASCII
// names still match only in their exact case.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = gdi::NextCodePoint(utf8, pos);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // A code point above U+FFFF becomes a surrogate pair: U+1F600 gives 0xF600, whose
            // upper ten bits 0x3D make 0xD83D and lower ten bits 0x200 make 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        // A high unit followed by a low one combines into one code point, and ++i skips the low
        // unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            gdi::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00));
        } else if (unit >= 0xD800 && unit < 0xE000) {
            gdi::AppendUtf8(out, 0xFFFD);
        } else {
            gdi::AppendUtf8(out, unit);
        }
    }
    return out;
}

// The face name is stored in 8-bit characters: Latin-1 here, '?' for what it cannot hold.
std::string ToLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = gdi::NextCodePoint(utf8, pos);
        // A character above U+00FF becomes '?', so such a face name does not come back as it was
        // saved.
        out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
    return out;
}

std::string FromLatin1(std::string_view latin1) {
    std::string out;
    // Each byte is its own code point 0 to 255, undoing ToLatin1 for names that fit.
    for (char c : latin1) gdi::AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

class Writer {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Units(std::u16string_view units) {
        for (char16_t u : units) U16(u);
    }
    void Bytes(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // Counts from the entry's own start, so each entry's length, and with it each next offset, is
    // a multiple of 4.
    void PadTo4From(std::size_t start) {
        while ((bytes_.size() - start) % 4 != 0) U8(0);
    }
    // Overwrites four bytes already written; Save uses it for a next offset that is known only
    // after the entry is complete.
    void PatchI32(std::size_t at, std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (std::size_t i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        // The low byte is read in a separate statement first, since operand order within one
        // expression is unspecified.
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (std::uint32_t{U16()} << 16);
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::u16string Units(std::size_t count) {
        // Checked up front, so an oversized stored count throws before any unit is appended.
        Need(count * 2);
        std::u16string out;
        for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<char16_t>(U16()));
        return out;
    }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        Need(count);
        const auto out = bytes_.subspan(pos_, count);
        pos_ += count;
        return out;
    }
    std::size_t Position() const { return pos_; }

private:
    void Need(std::size_t count) const {
        // Compared as remaining bytes rather than pos_ + count, which cannot overflow because pos_
        // never exceeds the size.
        if (count > bytes_.size() - pos_) Malformed("unexpected end");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

std::uint16_t UnitCount16(std::size_t count, const char* what) {
    // The name length field is 16 bits; a longer name throws instead of being truncated.
    if (count > std::numeric_limits<std::uint16_t>::max()) {
        throw std::invalid_argument(std::string("property bag: ") + what + " too long");
    }
    return static_cast<std::uint16_t>(count);
}

void WriteFont(Writer& w, const StdFont& font) {
    const std::string face = ToLatin1(font.name);
    // The length is stored in one byte, and ToLatin1 gives one byte per character.
    if (face.size() > std::numeric_limits<std::uint8_t>::max()) {
        throw std::invalid_argument("property bag: font face name too long");
    }
    std::uint8_t flags = 0;
    if (font.italic) flags |= kItalicFlag;
    if (font.underline) flags |= kUnderlineFlag;
    if (font.strikethrough) flags |= kStrikethroughFlag;
    w.Bytes(kStdFontClass);
    w.U8(kFontStreamVersion);
    // A negative character set is stored in two's complement and read back as signed by I16.
    w.U16(static_cast<std::uint16_t>(font.charset));
    w.U8(flags);
    w.U16(static_cast<std::uint16_t>(font.weight));
    // Size kept as points x 10000: 8.25 is stored as 82500 and read back as 82500 / 10000.0 =
    // 8.25.
    w.I32(vb::CLng(font.points * 10000));
    w.U8(static_cast<std::uint8_t>(face.size()));
    for (char c : face) w.U8(static_cast<std::uint8_t>(c));
}

StdFont ReadFontObject(Reader& r) {
    // Reads the fields in exactly the order WriteFont writes them; the class identifier must match
    // byte for byte.
    const auto classId = r.Bytes(kStdFontClass.size());
    if (!std::equal(classId.begin(), classId.end(), kStdFontClass.begin())) {
        Malformed("unknown object class");
    }
    if (r.U8() != kFontStreamVersion) Malformed("font stream version");
    StdFont font;
    font.charset = r.I16();
    const std::uint8_t flags = r.U8();
    font.italic = (flags & kItalicFlag) != 0;
    font.underline = (flags & kUnderlineFlag) != 0;
    font.strikethrough = (flags & kStrikethroughFlag) != 0;
    font.weight = r.I16();
    font.points = r.I32() / 10000.0;
    const auto face = r.Bytes(r.U8());
    font.name =
        FromLatin1(std::string_view(reinterpret_cast<const char*>(face.data()), face.size()));
    return font;
}

void WriteValue(Writer& w, const PropertyValue& value) {
    std::visit(
        [&w](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                w.I32(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                const std::u16string units = ToUtf16(v);
                // The count is in UTF-16 units, not bytes: "é" is one unit, two bytes.
                w.U32(static_cast<std::uint32_t>(units.size()));
                w.Units(units);
            } else if constexpr (std::is_same_v<T, bool>) {
                // True is all bits set, -1 as a 16-bit value; ReadValue takes any nonzero value as
                // true.
                w.U16(v ? 0xFFFF : 0);
            } else {
                WriteFont(w, v);
            }
        },
        value);
}

ValueType TypeOf(const PropertyValue& value) {
    // Indexed by the alternative's position, so this order must follow PropertyValue's: int32,
    // string, bool, StdFont.
    constexpr std::array<ValueType, 4> kTypes = {kLong, kString, kBoolean, kObject};
    return kTypes[value.index()];
}

PropertyValue ReadValue(Reader& r, std::uint16_t type) {
    switch (type) {
        case kLong:
            return r.I32();
        case kString:
            return ToUtf8(r.Units(r.U32()));
        case kBoolean:
            return r.I16() != 0;
        case kObject:
            return ReadFontObject(r);
        default:
            Malformed("unknown value type");
    }
}

// One entry read at the start of r; next is its stored offset to the following entry.
struct StoredEntry {
    PropertyBag::Entry entry;
    std::int32_t next = 0;
};

StoredEntry ReadEntry(Reader& r) {
    const std::uint16_t type = r.U16();
    const std::uint16_t nameLength = r.U16();
    const std::uint32_t hash = r.U32();
    StoredEntry stored;
    stored.next = r.I32();
    // The name is lower-cased before the hash check, so a stored name in any case passes when the
    // hash of its lower-case form matches.
    stored.entry.name = Lower(ToUtf8(r.Units(nameLength)));
    if (PropertyNameHash(stored.entry.name) != hash) Malformed("name hash");
    stored.entry.value = ReadValue(r, type);
    return stored;
}

std::size_t RoundUpTo4(std::size_t n) {
    // Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
    return (n + 3) / 4 * 4;
}

// The stored value as the run time's variable of variable kind, for the typed reads.
vb::Variant AsVariant(const PropertyValue& value) {
    if (const auto* n = std::get_if<std::int32_t>(&value))
        return vb::Variant(static_cast<double>(*n));
    if (const auto* s = std::get_if<std::string>(&value)) return vb::Variant(*s);
    if (const auto* b = std::get_if<bool>(&value)) return vb::Variant(*b);
    // A font entry converts to no variant, so the integer, string and Boolean reads of it are Type
    // mismatch.
    throw vb::RuntimeError(vb::ErrorNumber::TypeMismatch);
}

}  // namespace

std::uint32_t PropertyNameHash(std::string_view name) {
    std::uint32_t h = 0;
    // Rotates left by 13 bits then XORs each unit: "a" gives 0x61; "ab" gives (0x61 << 13) ^ 0x62
    // = 0xC2062.
    for (char16_t c : ToUtf16(Lower(name))) h = ((h << 13) | (h >> 19)) ^ c;
    return h;
}

void PropertyBag::WriteProperty(std::string_view name, PropertyValue value) {
    std::string lower = Lower(name);
    // Replacing in place keeps the entry's position, and Save writes entries in this order.
    for (Entry& e : entries_) {
        if (e.name == lower) {
            e.value = std::move(value);
            return;
        }
    }
    entries_.push_back({std::move(lower), std::move(value)});
}

// The returned pointer points into entries_ and is invalidated by a WriteProperty that appends.
const PropertyValue* PropertyBag::Find(std::string_view name) const {
    const std::string lower = Lower(name);
    for (const Entry& e : entries_) {
        if (e.name == lower) return &e.value;
    }
    return nullptr;
}

std::int32_t PropertyBag::ReadLong(std::string_view name, std::int32_t defaultValue) const {
    const PropertyValue* v = Find(name);
    if (v == nullptr) return defaultValue;
    // A stored integer is returned directly, without going through a double.
    if (const auto* n = std::get_if<std::int32_t>(v)) return *n;
    return vb::CLng(AsVariant(*v).ToNumber());
}

std::string PropertyBag::ReadString(std::string_view name, std::string defaultValue) const {
    const PropertyValue* v = Find(name);
    if (v == nullptr) return defaultValue;
    return AsVariant(*v).ToText();
}

bool PropertyBag::ReadBoolean(std::string_view name, bool defaultValue) const {
    const PropertyValue* v = Find(name);
    if (v == nullptr) return defaultValue;
    return AsVariant(*v).ToBoolean();
}

StdFont PropertyBag::ReadFont(std::string_view name, StdFont defaultValue) const {
    const PropertyValue* v = Find(name);
    if (v == nullptr) return defaultValue;
    if (const auto* font = std::get_if<StdFont>(v)) return *font;
    throw vb::RuntimeError(vb::ErrorNumber::TypeMismatch);
}

std::vector<std::uint8_t> PropertyBag::Save() const {
    Writer body;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const std::size_t start = body.Size();
        const std::u16string name = ToUtf16(e.name);
        body.U16(TypeOf(e.value));
        body.U16(UnitCount16(name.size(), "name"));
        body.U32(PropertyNameHash(e.name));
        // A zero placeholder is written here and patched once the entry's padded end is known.
        const std::size_t nextAt = body.Size();
        body.I32(0);
        body.Units(name);
        WriteValue(body, e.value);
        // Padding comes before the offset is computed, so the offset includes the filler.
        body.PadTo4From(start);
        // The last entry points back to the first.
        const std::int64_t next = i + 1 == entries_.size()
                                      ? -static_cast<std::int64_t>(start)
                                      : static_cast<std::int64_t>(body.Size() - start);
        // Two entries of 24 bytes: the first at 0 gets 24, the second at 24 gets -24. A single
        // entry gets 0, which Load also treats as the last.
        body.PatchI32(nextAt, static_cast<std::int32_t>(next));
    }
    const std::vector<std::uint8_t> entries = body.Take();
    // The length counts the tag, the second length and the entries: 24 entry bytes give 32, in a
    // 40-byte layout. An empty bag saves only the 16-byte header.
    const auto length = static_cast<std::uint32_t>(entries.size() + 8);
    Writer out;
    out.U8('L');
    out.U8('B');
    out.U16(kVersion);
    out.U32(length);
    out.U32(kTag);
    out.U32(length);
    out.Bytes(entries);
    return out.Take();
}

PropertyBag PropertyBag::Load(std::span<const std::uint8_t> bytes) {
    Reader header(bytes);
    if (header.U8() != 'L' || header.U8() != 'B') Malformed("signature");
    if (header.U16() != kVersion) Malformed("version");
    const std::uint32_t length = header.U32();
    // Reaching here means the first eight bytes were read, so bytes.size() - 8 cannot wrap.
    if (length != bytes.size() - 8) Malformed("length");
    if (header.U32() != kTag) Malformed("tag");
    if (header.U32() != length) Malformed("second length");

    // The remaining header reads have succeeded, so the layout holds at least kHeaderSize bytes.
    const auto area = bytes.subspan(kHeaderSize);
    PropertyBag bag;
    std::size_t pos = 0;
    // An empty area ends the loop at once and loads an empty bag.
    while (pos < area.size()) {
        // A fresh Reader per entry, limited to the rest of the area, so Position() is measured
        // from the entry's start.
        Reader r(area.subspan(pos));
        StoredEntry stored = ReadEntry(r);
        bag.entries_.push_back(std::move(stored.entry));
        const std::size_t used = r.Position();
        // An offset of zero or less marks the last entry; it must lead back exactly to the first,
        // at 0.
        if (stored.next <= 0) {
            // The last entry: it points back to the first and ends the bag.
            if (-std::int64_t{stored.next} != static_cast<std::int64_t>(pos)) Malformed("chain");
            // The last entry padded to 4 must end exactly at the end of the area.
            if (pos + RoundUpTo4(used) != area.size()) Malformed("trailing bytes");
            break;
        }
        const auto next = static_cast<std::size_t>(stored.next);
        // The offset must cover what was read and land strictly inside the area, so pos always
        // advances: pos 0, 22 bytes used, next 24 and area 48 move pos to 24.
        if (next < used || next >= area.size() - pos) Malformed("next offset");
        pos += next;
    }
    return bag;
}

}  // namespace zv
