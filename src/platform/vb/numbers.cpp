#include "platform/vb/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/vb/runtime_error.h"

namespace zv::vb {

namespace {

[[noreturn]] void ThrowOverflow() {
    throw RuntimeError(ErrorNumber::Overflow);
}

// x rounded half-even and checked against [low, high]; NaN fails the check too.
double RoundedInRange(double x, double low, double high) {
    const double r = RoundHalfEven(x);
    if (!(r >= low && r <= high)) ThrowOverflow();
    return r;
}

template <typename T>
T CheckedNarrow(std::int64_t exact) {
    if (exact < std::numeric_limits<T>::min() || exact > std::numeric_limits<T>::max()) {
        ThrowOverflow();
    }
    return static_cast<T>(exact);
}

std::int32_t CheckedDivisor(double b) {
    const std::int32_t divisor = CLng(b);
    if (divisor == 0) throw RuntimeError(ErrorNumber::DivisionByZero);
    return divisor;
}

// The digits of a finite, positive value at 15 significant digits, trailing zeros dropped,
// and the decimal exponent of the first digit (1024.7 -> "10247", 3).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ToDecimal(double magnitude) {
    // Scientific form with 14 digits after the point: "d.dddddddddddddde+XX".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');

    Decimal decimal;
    for (char c : text.substr(0, e)) {
        if (c != '.') decimal.digits += c;
    }
    const std::size_t lastNonZero = decimal.digits.find_last_not_of('0');
    decimal.digits.erase(lastNonZero + 1);

    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(),
                    decimal.exponent);
    return decimal;
}

// "1.5E-07", "1E+15": at least two exponent digits, as the run time writes them.
std::string ExponentForm(const Decimal& d) {
    std::string text(1, d.digits.front());
    if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
    text += d.exponent < 0 ? "E-" : "E+";
    const int absExponent = d.exponent < 0 ? -d.exponent : d.exponent;
    if (absExponent < 10) text += '0';
    text += std::to_string(absExponent);
    return text;
}

std::string FixedForm(const Decimal& d, bool zeroBeforePoint) {
    if (d.exponent < 0) {
        std::string text = zeroBeforePoint ? "0." : ".";
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        return text + d.digits;
    }
    const auto wholeDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= wholeDigits) {
        return d.digits + std::string(wholeDigits - d.digits.size(), '0');
    }
    return d.digits.substr(0, wholeDigits) + "." + d.digits.substr(wholeDigits);
}

// The unsigned text of |x|. Fixed form from 1E-4 up to below 1E15 (judged after rounding to
// 15 digits, so 999999999999999.9 becomes "1E+15"), exponent form outside.
std::string MagnitudeText(double magnitude, bool zeroBeforePoint) {
    if (magnitude == 0.0) return "0";
    if (std::isnan(magnitude)) return "1.#QNAN";
    if (std::isinf(magnitude)) return "1.#INF";
    const Decimal d = ToDecimal(magnitude);
    if (d.exponent < -4 || d.exponent >= 15) return ExponentForm(d);
    return FixedForm(d, zeroBeforePoint);
}

bool IsNegative(double x) {
    return x < 0.0;
}

}  // namespace

double RoundHalfEven(double x) {
    // Doubles from 2^52 upward (and infinities, NaN) are already whole.
    if (!(std::fabs(x) < 4503599627370496.0)) return x;
    const double below = std::floor(x);
    // Exact, except for small negative x, where rounding can only turn a near-tie into a tie
    // whose even neighbour (0) is the right answer anyway.
    const double fraction = x - below;
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    return std::copysign(r, x);
}

std::int16_t CInt(double x) {
    return static_cast<std::int16_t>(RoundedInRange(x, -32768.0, 32767.0));
}

std::int32_t CLng(double x) {
    return static_cast<std::int32_t>(RoundedInRange(x, -2147483648.0, 2147483647.0));
}

std::uint8_t CByte(double x) {
    return static_cast<std::uint8_t>(RoundedInRange(x, 0.0, 255.0));
}

float CSng(double x) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!(x >= -kLargest && x <= kLargest)) ThrowOverflow();
    return static_cast<float>(x);
}

double Int(double x) {
    return std::floor(x);
}

double Fix(double x) {
    return std::trunc(x);
}

std::int32_t IntDiv(double a, double b) {
    const std::int32_t dividend = CLng(a);
    const std::int32_t divisor = CheckedDivisor(b);
    return CheckedNarrow<std::int32_t>(std::int64_t{dividend} / divisor);
}

std::int32_t Mod(double a, double b) {
    const std::int32_t dividend = CLng(a);
    const std::int32_t divisor = CheckedDivisor(b);
    // Widened so that INT32_MIN Mod -1 is 0 rather than undefined.
    return static_cast<std::int32_t>(std::int64_t{dividend} % divisor);
}

std::int16_t Add16(std::int16_t a, std::int16_t b) {
    return CheckedNarrow<std::int16_t>(std::int64_t{a} + b);
}

std::int16_t Sub16(std::int16_t a, std::int16_t b) {
    return CheckedNarrow<std::int16_t>(std::int64_t{a} - b);
}

std::int16_t Mul16(std::int16_t a, std::int16_t b) {
    return CheckedNarrow<std::int16_t>(std::int64_t{a} * b);
}

std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return CheckedNarrow<std::int32_t>(std::int64_t{a} + b);
}

std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return CheckedNarrow<std::int32_t>(std::int64_t{a} - b);
}

std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return CheckedNarrow<std::int32_t>(std::int64_t{a} * b);
}

// The sign (or the sign's place) first, then the digits; appending keeps g++ 12's -O3
// overlap warning about prepending to a string quiet.
std::string Str(double x) {
    std::string text(IsNegative(x) ? "-" : " ");
    return text.append(MagnitudeText(std::fabs(x), false));
}

std::string NumberText(double x) {
    std::string text(IsNegative(x) ? "-" : "");
    return text.append(MagnitudeText(std::fabs(x), true));
}

}  // namespace zv::vb
