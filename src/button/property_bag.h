#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv {

/// @brief The standard font object as a property holds it and as its own stream stores it.
///
/// The defaults are the toolkit's default font (MS Sans Serif 8.25 pt, normal weight).
struct StdFont {
    std::string name = "MS Sans Serif";
    double points = 8.25;       ///< stored as points x 10000 in 32 bits
    std::int16_t weight = 400;  ///< 400 normal, 700 bold
    std::int16_t charset = 0;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    /// Bold from semi-bold (600) up: weight carries the boldness, no style flag does.
    bool Bold() const { return weight >= 600; }

    friend bool operator==(const StdFont&, const StdFont&) = default;
};

/// @brief A stored property value: a 32-bit integer (also colours), a string, a Boolean or
/// a font object.
using PropertyValue = std::variant<std::int32_t, std::string, bool, StdFont>;

/// @brief The name hash of a bag entry: h = 0, then for each character code c of the
/// lower-case name h = (h rotated left by 13 bits) XOR c.
std::uint32_t PropertyNameHash(std::string_view name);

/// @brief The persisted properties of a user control, and their stored binary layout.
///
/// Names are kept in lower case and match without regard to case. The stored layout, all
/// integers little-endian:
///   "LB", version 9 (16-bit), length (32-bit: the bytes after this field), tag 0xB293
///   (32-bit), the same length again, then one entry per property in the order written.
/// Each entry: value type (16-bit: 3 integer, 8 string, 11 Boolean, 13 object), name length
/// (16-bit), name hash (32-bit), next (32-bit signed offset from this entry to the next; the
/// last entry's offset points back to the first), the name in UTF-16, the value, and zero
/// filler to a multiple of 4 bytes. Values: integer 4 bytes; Boolean 2 bytes (-1 True, 0
/// False); string a 32-bit count of UTF-16 units, then the units; font the class identifier of
/// the standard font object, then that object's stream (version 1, 16-bit character set,
/// 8-bit style flags, 16-bit weight, 32-bit size in points x 10000, 8-bit name length, the
/// face name in 8-bit characters).
class PropertyBag {
public:
    struct Entry {
        std::string name;  ///< lower case
        PropertyValue value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    /// @brief Stores value under name: replaces the entry of that name (any case) in place,
    /// or appends a new one.
    void WriteProperty(std::string_view name, PropertyValue value);

    /// @brief The value stored under name (any case), or nullptr.
    const PropertyValue* Find(std::string_view name) const;

    /// @brief The value under name converted as the run time assigns it (a Boolean is -1 or
    /// 0, a text that reads as a number converts), or defaultValue when there is no entry.
    /// A value that does not convert is error 13 (Type mismatch); a number out of range 6.
    std::int32_t ReadLong(std::string_view name, std::int32_t defaultValue) const;
    std::string ReadString(std::string_view name, std::string defaultValue) const;
    bool ReadBoolean(std::string_view name, bool defaultValue) const;
    /// A font entry, or defaultValue; any other kind of value is error 13.
    StdFont ReadFont(std::string_view name, StdFont defaultValue) const;

    const std::vector<Entry>& Entries() const { return entries_; }

    /// @brief The stored layout. std::invalid_argument for a name or font face that the layout
    /// cannot hold (over 65535 units, a face over 255 characters).
    std::vector<std::uint8_t> Save() const;
    /// @brief Reads a stored layout. std::invalid_argument when the bytes are not a
    /// well-formed bag (wrong signature, version, tag or lengths, a broken chain of entries, a
    /// name whose hash does not match, an unknown value type or object class).
    static PropertyBag Load(std::span<const std::uint8_t> bytes);

private:
    std::vector<Entry> entries_;
};

}  // namespace zv
