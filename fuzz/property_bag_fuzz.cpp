// Feeds arbitrary bytes to the property-bag reader as a button's stored bag, and checks what
// must hold for any bytes: the reader either refuses them with its own error or gives a bag; the
// typed reads of that bag convert or give the run time's conversion errors; and the bag saves
// and reads back entry for entry, saving again to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "button/property_bag.h"
#include "platform/vb/runtime_error.h"

namespace {

using zv::PropertyBag;
using zv::PropertyValue;
using zv::StdFont;
using zv::vb::ErrorNumber;
using zv::vb::RuntimeError;

// The names the button and its loader read.
constexpr std::string_view kButtonNames[] = {"BTYPE",  "TX",   "ENAB", "FONT",     "COLTYPE",
                                             "FOCUSR", "BCOL", "FCOL", "_extentx", "_extenty"};

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckConversionError(const RuntimeError& error) {
    Check(error.Number() == ErrorNumber::TypeMismatch || error.Number() == ErrorNumber::Overflow);
    Check(error.File().empty());
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Each typed read of name, as the button reads its properties.
void ReadTyped(const PropertyBag& bag, std::string_view name) {
    const PropertyValue* value = bag.Find(name);
    try {
        const std::int32_t n = bag.ReadLong(name, 12345);
        if (value == nullptr) Check(n == 12345);
        if (const auto* stored = value ? std::get_if<std::int32_t>(value) : nullptr)
            Check(n == *stored);
        if (const auto* stored = value ? std::get_if<bool>(value) : nullptr)
            Check(n == (*stored ? -1 : 0));
    } catch (const RuntimeError& error) {
        Check(value != nullptr && !std::holds_alternative<std::int32_t>(*value) &&
              !std::holds_alternative<bool>(*value));
        CheckConversionError(error);
    }
    try {
        const std::string text = bag.ReadString(name, "default");
        if (value == nullptr) Check(text == "default");
        if (const auto* stored = value ? std::get_if<std::string>(value) : nullptr)
            Check(text == *stored);
    } catch (const RuntimeError& error) {
        Check(value != nullptr && std::holds_alternative<StdFont>(*value));
        CheckConversionError(error);
    }
    try {
        const bool flag = bag.ReadBoolean(name, true);
        if (value == nullptr) Check(flag);
        if (const auto* stored = value ? std::get_if<bool>(value) : nullptr) Check(flag == *stored);
        if (const auto* stored = value ? std::get_if<std::int32_t>(value) : nullptr)
            Check(flag == (*stored != 0));
    } catch (const RuntimeError& error) {
        Check(value != nullptr && (std::holds_alternative<std::string>(*value) ||
                                   std::holds_alternative<StdFont>(*value)));
        CheckConversionError(error);
    }
    try {
        const StdFont font = bag.ReadFont(name, StdFont{});
        if (value == nullptr) Check(font == StdFont{});
        if (const auto* stored = value ? std::get_if<StdFont>(value) : nullptr)
            Check(font == *stored);
    } catch (const RuntimeError& error) {
        Check(value != nullptr && !std::holds_alternative<StdFont>(*value));
        Check(error.Number() == ErrorNumber::TypeMismatch);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PropertyBag bag;
    try {
        bag = PropertyBag::Load(std::span<const std::uint8_t>(data, size));
    } catch (const std::invalid_argument& error) {
        Check(std::string_view(error.what()).starts_with("malformed property bag: "));
        return 0;
    }

    for (const PropertyBag::Entry& entry : bag.Entries()) {
        // Names are kept in lower case and found by any case, the first entry of a name first.
        Check(entry.name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
        const PropertyValue* found = bag.Find(Upper(entry.name));
        Check(found != nullptr);
        Check(bag.Find(entry.name) == found);
        ReadTyped(bag, entry.name);
    }
    for (std::string_view name : kButtonNames) ReadTyped(bag, name);

    // Whatever was read can be stored: names and faces that were read fit the layout.
    const std::vector<std::uint8_t> saved = bag.Save();
    const PropertyBag again = PropertyBag::Load(saved);
    Check(again.Entries() == bag.Entries());
    Check(again.Save() == saved);
    return 0;
}
