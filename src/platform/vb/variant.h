#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zv::vb {

/// @brief A value of variable kind: empty, a number, a text or a Boolean.
///
/// It takes the kind of what is stored into it. The conversions follow the run time: a Boolean
/// is -1 (True) or 0 (False) as a number; a text converts to a number only when it reads as one
/// (otherwise error 13, Type mismatch); a number's text is its plain form (NumberText).
class Variant {
public:
    enum class Kind { Empty, Number, Text, Boolean };

    Variant() = default;
    // Implicit, as the run time assigns any value to a variable of variable kind. A string
    // literal takes the constructor of its own, which keeps it from converting to a Boolean.
    Variant(double number) : value_(number) {}
    Variant(int number) : value_(static_cast<double>(number)) {}
    Variant(std::string text) : value_(std::move(text)) {}
    Variant(std::string_view text) : value_(std::string(text)) {}
    Variant(const char* text) : value_(std::string(text)) {}
    Variant(bool boolean) : value_(boolean) {}

    Kind GetKind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return GetKind() == Kind::Empty; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsBoolean() const { return GetKind() == Kind::Boolean; }

    /// As a number: Empty is 0, True -1, False 0, a text that reads as a number that number;
    /// any other text is error 13.
    double ToNumber() const;
    /// As text: Empty is "", a number its plain form, a Boolean "True" or "False".
    std::string ToText() const;
    /// As a Boolean: a number is True when not 0; "True"/"False" texts (any case) as named, a
    /// text that reads as a number as that number; any other text is error 13.
    bool ToBoolean() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, double, std::string, bool> value_;
};

/// Parses text as a number the way the data files and Val-free conversions accept it:
/// blanks around it, an optional sign, digits with an optional point and fraction and an optional
/// exponent (E or D). Locale-independent. Returns false when the text is no number;
/// throws error 6 when it is a number too large for a double.
bool ParseNumber(std::string_view text, double& out);

}  // namespace zv::vb
