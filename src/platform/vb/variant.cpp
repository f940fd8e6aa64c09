/*
 * Converts a Variant's stored value to a number, text or Boolean and parses number texts.
 * ParseNumber trims blanks, lets SplitNumber check the shape by hand into NumberParts, rebuilds
 * the parts as a plain string for from_chars, and on a range error asks DecimalMagnitude whether
 * the value was too large (error 6) or too small (zero). ToNumber and ToBoolean fall back to
 * ParseNumber for text.
 */
#include "platform/vb/variant.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

#include "platform/vb/ascii.h"
#include "platform/vb/numbers.h"
#include "platform/vb/runtime_error.h"

namespace zv::vb {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The pieces of a number's text, checked by hand so that from_chars only ever sees the plain
// form it accepts (no leading '+', 'e' as the exponent marker).
struct NumberParts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

// Advances text past the digits it returns; both are untouched when text does not start with a
// digit.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

bool TakeSign(std::string_view& text) {
    // At most one sign is consumed; the result is true only for '-', so "+5" and "5" both give
    // false.
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Succeeds only when all of text is used: "1.5D+3" gives "1", "5", "3"; ".5" and "5." pass, while
// ".", "1e" and "1e5x" fail.
bool SplitNumber(std::string_view text, NumberParts& parts) {
    parts.negative = TakeSign(text);
    parts.integerDigits = TakeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        parts.fractionDigits = TakeDigits(text);
    }
    // Checked before the exponent, so "E5" with no digits in front is no number.
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E' || text.front() == 'd' ||
                          text.front() == 'D')) {
        text.remove_prefix(1);
        parts.exponentNegative = TakeSign(text);
        parts.exponentDigits = TakeDigits(text);
        if (parts.exponentDigits.empty()) return false;
    }
    return text.empty();
}

// The power of ten of the number's leading digit plus one, saturated; only its sign matters:
// above 0 the number is at least 1, otherwise below 1. Used to tell overflow from underflow.
long long DecimalMagnitude(const NumberParts& parts) {
    // The cap keeps exponent * 10 within long long however many exponent digits there are.
    constexpr long long limit = 1'000'000'000'000LL;
    long long exponent = 0;
    for (char c : parts.exponentDigits) {
        exponent = std::min(limit, exponent * 10 + (c - '0'));
    }
    if (parts.exponentNegative) exponent = -exponent;
    std::string_view whole = parts.integerDigits;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    // "00123e-2" gives 3 - 2 = 1, at least 1; with no whole digits "0.00012e3" gives 3 - 3 = 0,
    // i.e. 0.12, below 1.
    if (!whole.empty()) return exponent + static_cast<long long>(whole.size());
    std::size_t zeros = 0;
    while (zeros < parts.fractionDigits.size() && parts.fractionDigits[zeros] == '0') ++zeros;
    return exponent - static_cast<long long>(zeros);
}

}  // namespace

bool ParseNumber(std::string_view text, double& out) {
    text = TrimBlanks(text);
    NumberParts parts;
    if (!SplitNumber(text, parts)) return false;

    // The point is always written, so "5" becomes "5." and ".5" stays ".5", both forms from_chars
    // accepts; a D exponent becomes 'e'.
    std::string plain;
    plain.reserve(text.size() + 2);
    if (parts.negative) plain += '-';
    plain += parts.integerDigits;
    plain += '.';
    plain += parts.fractionDigits;
    if (!parts.exponentDigits.empty()) {
        plain += 'e';
        if (parts.exponentNegative) plain += '-';
        plain += parts.exponentDigits;
    }

    double value = 0.0;
    const char* last = plain.data() + plain.size();
    auto [end, ec] = std::from_chars(plain.data(), last, value, std::chars_format::general);
    // from_chars reports result_out_of_range for magnitudes both too large and too small for a
    // double and leaves value untouched.
    if (ec == std::errc::result_out_of_range) {
        if (DecimalMagnitude(parts) > 0) throw RuntimeError(ErrorNumber::Overflow);
        // The sign survives as -0.0 for a negative text.
        value = parts.negative ? -0.0 : 0.0;  // too small for a double: it is zero
    } else if (ec != std::errc() || end != last) {
        return false;
    }
    out = value;
    return true;
}

double Variant::ToNumber() const {
    switch (GetKind()) {
        case Kind::Empty:
            return 0.0;
        case Kind::Number:
            return std::get<double>(value_);
        case Kind::Boolean:
            // True is -1, as the run time stores it.
            return std::get<bool>(value_) ? -1.0 : 0.0;
        case Kind::Text:
            break;
    }
    double number = 0.0;
    // An empty text fails SplitNumber and is Type mismatch, unlike the Empty kind, which is 0.
    if (!ParseNumber(std::get<std::string>(value_), number)) {
        throw RuntimeError(ErrorNumber::TypeMismatch);
    }
    return number;
}

std::string Variant::ToText() const {
    switch (GetKind()) {
        case Kind::Empty:
            return {};
        case Kind::Number:
            return NumberText(std::get<double>(value_));
        case Kind::Boolean:
            return std::get<bool>(value_) ? "True" : "False";
        case Kind::Text:
            break;
    }
    return std::get<std::string>(value_);
}

bool Variant::ToBoolean() const {
    // Every kind except text converts through its number, so Empty is False.
    if (!IsText()) return ToNumber() != 0.0;
    const std::string& text = std::get<std::string>(value_);
    // Blanks around the word are ignored, so " TRUE " is True.
    std::string_view word = TrimBlanks(text);
    if (EqualsIgnoringCase(word, "true")) return true;
    if (EqualsIgnoringCase(word, "false")) return false;
    // A text that reads as a number converts through that number, as the run time does.
    return ToNumber() != 0.0;
}

}  // namespace zv::vb
