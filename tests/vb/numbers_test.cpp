/*
 * Tests the VB-style numeric functions from numbers.h: rounding conversions, Int and Fix, integer
 * division and Mod, checked 16- and 32-bit arithmetic, and number-to-text formatting. Each area is
 * driven by a table of cases. The value-parameterized suites get readable test names from
 * NumberName, and they print failing cases through PrintTo overloads built on Shortest. A case
 * that expects failure goes through ExpectError or ExpectOverflow, which require a RuntimeError
 * whose number, code, description and empty file all match.
 */
#include "platform/vb/numbers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/vb/runtime_error.h"

namespace zv::vb {
namespace {

// Shared special values: NaN and the infinities check that non-finite input overflows or passes
// through, and the int32 limits mark the edges for CLng, \, Mod and the 32-bit checked operations.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Runs call, expects a RuntimeError with the given number, and checks what it carries.
void ExpectError(const std::function<void()>& call, ErrorNumber number,
                 std::string_view description) {
    // If call returns normally, ADD_FAILURE records a non-fatal failure and the helper returns. An
    // exception of any other type is not caught here, so gtest reports it as an unexpected
    // exception.
    try {
        call();
        ADD_FAILURE() << "no error raised, expected error " << static_cast<int>(number);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), number);
        EXPECT_EQ(error.Code(), static_cast<int>(number));
        EXPECT_EQ(error.Description(), description);
        // Errors raised by the numeric functions carry no file name, unlike the RuntimeError that
        // RuntimeErrorTest builds with one.
        EXPECT_TRUE(error.File().empty());
    }
}

void ExpectOverflow(const std::function<void()>& call) {
    ExpectError(call, ErrorNumber::Overflow, "Overflow");
}

// The shortest text that reads back as the number: 0.1, -2.5, 1e+300, nan.
std::string Shortest(double x) {
    // std::to_chars with no format writes the shortest text that round-trips, and 32 characters
    // hold any double in that form; the returned ptr marks the end of what was written.
    char text[32];
    return std::string(text, std::to_chars(std::begin(text), std::end(text), x).ptr);
}

// A test name for the number: its shortest text with the signs and the point spelt out.
std::string NumberName(double x) {
    std::string name;
    for (const char c : Shortest(x)) {
        // gtest parameter names may hold only letters, digits and underscores, so -2.5 becomes
        // "Minus2Point5" and 1e+300 becomes "1ePlus300". Zero and -0.0 still get distinct names,
        // "0" and "Minus0".
        name += c == '-' ? "Minus" : c == '+' ? "Plus" : c == '.' ? "Point" : std::string(1, c);
    }
    return name;
}

// The expected whole number, or "overflow" for error 6.
template <typename Int>
std::string WholeOrOverflow(const std::optional<Int>& value) {
    return value ? std::to_string(*value) : "overflow";
}

// ---- Rounding to whole numbers -------------------------------------------------------------

struct RoundCase {
    double input;
    // An empty optional means the conversion must raise error 6 (overflow) instead of returning a
    // value.
    std::optional<std::int16_t> cint;  // empty: error 6
    std::optional<std::int32_t> clng;  // empty: error 6
    // gtest calls this overload to show the parameter when a case fails.
    friend void PrintTo(const RoundCase& c, std::ostream* os) {
        *os << "{input " << Shortest(c.input) << ", CInt " << WholeOrOverflow(c.cint) << ", CLng "
            << WholeOrOverflow(c.clng) << "}";
    }
};

class RoundingTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, CIntAndCLngRoundHalfToEvenThenCheckTheRange) {
    const RoundCase& c = GetParam();
    if (c.cint) {
        EXPECT_EQ(CInt(c.input), *c.cint);
    } else {
        ExpectOverflow([&] { CInt(c.input); });
    }
    if (c.clng) {
        EXPECT_EQ(CLng(c.input), *c.clng);
    } else {
        ExpectOverflow([&] { CLng(c.input); });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundingTest,
    testing::Values(RoundCase{2.5, 2, 2}, RoundCase{3.5, 4, 4}, RoundCase{-2.5, -2, -2},
                    RoundCase{-3.5, -4, -4}, RoundCase{0.5, 0, 0}, RoundCase{1.5, 2, 2},
                    RoundCase{-0.5, 0, 0}, RoundCase{2.5000000001, 3, 3},
                    RoundCase{0.49999999999999994, 0, 0}, RoundCase{-0.49999999999999994, 0, 0},
                    RoundCase{-0.5000000000000001, -1, -1},  // floor(x + 0.5) gets this wrong
                    RoundCase{32767.4, 32767, 32767}, RoundCase{32767.5, std::nullopt, 32768},
                    RoundCase{-32768.5, -32768, -32768}, RoundCase{-32769.5, std::nullopt, -32770},
                    RoundCase{2147483647.4, std::nullopt, kInt32Max},
                    RoundCase{2147483647.5, std::nullopt, std::nullopt},
                    RoundCase{-2147483648.5, std::nullopt, kInt32Min},
                    RoundCase{-2147483649.5, std::nullopt, std::nullopt},
                    RoundCase{1e300, std::nullopt, std::nullopt},
                    RoundCase{kNaN, std::nullopt, std::nullopt},
                    RoundCase{kInfinity, std::nullopt, std::nullopt},
                    RoundCase{-kInfinity, std::nullopt, std::nullopt}),
    [](const auto& testInfo) { return "Input" + NumberName(testInfo.param.input); });

TEST(RoundHalfEvenTest, IsExactForLargeValuesAndKeepsNonFiniteOnes) {
    struct Case {
        double input;
        double expected;
    };
    // -1e-300 must round to zero; EXPECT_EQ treats -0.0 as equal to 0.0, so the sign of that zero
    // is not checked. The 2^52 - 1.5 case ties down to the even ...494.
    const Case cases[] = {
        {4503599627370495.5, 4503599627370496.0},  // 2^52 - 0.5: a tie, up to the even one
        {4503599627370494.5, 4503599627370494.0},
        {9007199254740993.0, 9007199254740993.0},  // beyond 2^53: already whole
        {-1e-300, 0.0},
        {kInfinity, kInfinity},
        {-kInfinity, -kInfinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(RoundHalfEven(c.input), c.expected);
    }
    // NaN never compares equal to itself, so this case is checked with isnan instead of through
    // the table.
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
}

TEST(RoundHalfEvenTest, DoesNotFollowTheFloatingPointRoundingMode) {
    // Each result is taken while the changed mode is in force, and the saved mode is restored
    // before the expectations run, so gtest's own code runs under the saved mode.
    const int saved = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        // fesetround returns 0 on success; the test stops here if the platform rejects the mode.
        ASSERT_EQ(std::fesetround(mode), 0);
        const double up = RoundHalfEven(3.5);
        const double down = RoundHalfEven(2.5);
        const double negative = RoundHalfEven(-2.5);
        // 2.6 is not a tie, so this checks plain nearest rounding under each mode as well as the
        // tie cases.
        const double nearUp = RoundHalfEven(2.6);
        std::fesetround(saved);
        EXPECT_EQ(up, 4.0);
        EXPECT_EQ(down, 2.0);
        EXPECT_EQ(negative, -2.0);
        EXPECT_EQ(nearUp, 3.0);
    }
}

// 254.5 ties down to the even 254. -0.5 rounds to zero and so is in range, while -0.6 rounds to -1
// and 255.5 rounds to 256, and both overflow.
TEST(CByteTest, RoundsThenChecksZeroTo255) {
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(CByte(255.4), 255);
    EXPECT_EQ(CByte(-0.5), 0);
    ExpectOverflow([] { CByte(255.5); });
    ExpectOverflow([] { CByte(-0.6); });
    ExpectOverflow([] { CByte(kNaN); });
}

// Only magnitudes above the largest float, the infinities and NaN raise error 6. 0.1 becomes the
// nearest single, and a value too small for a single becomes zero.
TEST(CSngTest, KeepsTheSingleRangeAndOverflowsBeyondIt) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    EXPECT_EQ(CSng(1.5), 1.5f);
    EXPECT_EQ(CSng(0.1), 0.1f) << "the nearest single";
    EXPECT_EQ(CSng(-1e38), -1e38f);
    EXPECT_EQ(CSng(kLargest), std::numeric_limits<float>::max());
    EXPECT_EQ(CSng(-kLargest), -std::numeric_limits<float>::max());
    EXPECT_EQ(CSng(1e-300), 0.0f) << "too small a value becomes 0, not an error";
    for (const double x : {1e39, -1e39, 1e300, -1e300, kInfinity, -kInfinity, kNaN}) {
        SCOPED_TRACE(x);
        ExpectOverflow([x] { CSng(x); });
    }
}

// The numbers that end a search or a walk that cannot end, and a memory request that cannot be
// met, with the run time's own descriptions.
TEST(RuntimeErrorTest, NamesEachErrorWithItsStandardDescription) {
    struct Case {
        ErrorNumber number;
        int code;
        const char* description;
    };
    for (const Case& c :
         {Case{ErrorNumber::InvalidProcedureCall, 5, "Invalid procedure call or argument"},
          Case{ErrorNumber::OutOfMemory, 7, "Out of memory"},
          Case{ErrorNumber::OutOfStackSpace, 28, "Out of stack space"},
          Case{ErrorNumber::PathFileAccessError, 75, "Path/File access error"}}) {
        SCOPED_TRACE(c.code);
        // what() joins the code, the description and the file in parentheses, for example:
        // Run-time error '5': Invalid procedure call or argument (Level.cfg).
        const RuntimeError error(c.number, "Level.cfg");
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(error.Description(), c.description);
        EXPECT_EQ(std::string(error.what()), "Run-time error '" + std::to_string(c.code) +
                                                 "': " + c.description + " (Level.cfg)");
    }
}

// Int rounds toward minus infinity and Fix toward zero, so -2.5 gives -3 and -2, and -0.1 gives -1
// and 0. 1e20 comes back unchanged because both return a double instead of a 32-bit whole number.
TEST(IntFixTest, IntFloorsAndFixTruncates) {
    struct Case {
        double input;
        double intValue;
        double fixValue;
    };
    const Case cases[] = {{2.7, 2.0, 2.0},
                          {-2.5, -3.0, -2.0},
                          {-0.1, -1.0, 0.0},
                          {-3.0, -3.0, -3.0},
                          {1e20, 1e20, 1e20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Int(c.input), c.intValue);
        EXPECT_EQ(Fix(c.input), c.fixValue);
    }
}

// ---- \ and Mod ------------------------------------------------------------------------------

struct DivisionCase {
    double a;
    double b;
    // The quotient is truncated toward zero, and the remainder takes the sign of the dividend: -7
    // Mod 2 is -1, while 7 Mod -2 is 1.
    std::int32_t quotient;
    std::int32_t remainder;
    friend void PrintTo(const DivisionCase& c, std::ostream* os) {
        *os << "{" << Shortest(c.a) << " by " << Shortest(c.b) << ", quotient " << c.quotient
            << ", remainder " << c.remainder << "}";
    }
};

class DivisionTest : public testing::TestWithParam<DivisionCase> {};

TEST_P(DivisionTest, RoundsBothOperandsThenTruncates) {
    const DivisionCase& c = GetParam();
    EXPECT_EQ(IntDiv(c.a, c.b), c.quotient);
    EXPECT_EQ(Mod(c.a, c.b), c.remainder);
}

INSTANTIATE_TEST_SUITE_P(Table, DivisionTest,
                         testing::Values(DivisionCase{7, 2, 3, 1}, DivisionCase{-7, 2, -3, -1},
                                         DivisionCase{7, -2, -3, 1}, DivisionCase{-7, -2, 3, -1},
                                         DivisionCase{7.5, 2, 4, 0},    // 8 \ 2
                                         DivisionCase{2.5, 2, 1, 0},    // 2 Mod 2
                                         DivisionCase{6.5, 2.5, 3, 0},  // 6 \ 2
                                         DivisionCase{3.5, 1.5, 2, 0},  // 4 \ 2
                                         DivisionCase{10, 0.6, 10, 0},  // 10 \ 1
                                         DivisionCase{-1, 5, 0, -1},
                                         DivisionCase{kInt32Max, -1, -kInt32Max, 0},
                                         DivisionCase{kInt32Min, 2, kInt32Min / 2, 0}),
                         [](const auto& testInfo) {
                             return NumberName(testInfo.param.a) + "By" +
                                    NumberName(testInfo.param.b);
                         });

TEST(DivisionErrorTest, DivisorRoundingToZeroIsError11) {
    // 0.5, -0.5 and 0.4 all round to a zero divisor, because 0.5 ties to the even 0, so they raise
    // error 11 just as 0 and -0.0 do.
    for (const double divisor : {0.0, 0.5, -0.5, 0.4, -0.0}) {
        SCOPED_TRACE(divisor);
        ExpectError([&] { IntDiv(7, divisor); }, ErrorNumber::DivisionByZero, "Division by zero");
        ExpectError([&] { Mod(7, divisor); }, ErrorNumber::DivisionByZero, "Division by zero");
    }
}

TEST(DivisionErrorTest, OverflowingQuotientOrOperandIsError6) {
    ExpectOverflow([] { IntDiv(kInt32Min, -1); });
    EXPECT_EQ(Mod(kInt32Min, -1), 0);
    ExpectOverflow([] { IntDiv(3e9, 1); });
    ExpectOverflow([] { Mod(1, 3e9); });
    ExpectOverflow([] { IntDiv(kNaN, 1); });
}

// ---- Checked arithmetic ---------------------------------------------------------------------

struct ArithmeticCase {
    const char* name;
    // The operation returns int64 so that results of 16- and 32-bit operations compare against one
    // common type.
    std::function<std::int64_t()> operation;
    std::optional<std::int64_t> expected;  // empty: error 6
};

TEST(CheckedArithmeticTest, ResultsOutsideTheTypeAreError6) {
    const std::int16_t max16 = 32767;
    const std::int16_t min16 = -32768;
    // Each case sits at a type's edge. 32767 + 1 and 0 - -32768 both need 32768, which does not
    // fit, but -256 * 128 gives exactly -32768, which does. In the same way, 65536 * 32768 is 2^31
    // and overflows, while -65536 * 32768 equals kInt32Min.
    const ArithmeticCase cases[] = {
        {"32767 + 1", [&] { return Add16(max16, 1); }, std::nullopt},
        {"32766 + 1", [&] { return Add16(32766, 1); }, 32767},
        {"-32768 - 1", [&] { return Sub16(min16, 1); }, std::nullopt},
        {"-32768 + -1", [&] { return Add16(min16, -1); }, std::nullopt},
        {"-32767 - 1", [&] { return Sub16(-32767, 1); }, -32768},
        {"0 - -32768", [&] { return Sub16(0, min16); }, std::nullopt},
        {"256 * 128", [&] { return Mul16(256, 128); }, std::nullopt},
        {"-256 * 128", [&] { return Mul16(-256, 128); }, -32768},
        {"-15 * 3", [&] { return Mul16(-15, 3); }, -45},
        {"int32 max + 1", [&] { return Add32(kInt32Max, 1); }, std::nullopt},
        {"int32 min - 1", [&] { return Sub32(kInt32Min, 1); }, std::nullopt},
        {"int32 min + max", [&] { return Add32(kInt32Min, kInt32Max); }, -1},
        {"65536 * 32768", [&] { return Mul32(65536, 32768); }, std::nullopt},
        {"-65536 * 32768", [&] { return Mul32(-65536, 32768); }, kInt32Min},
        {"int32 min * -1", [&] { return Mul32(kInt32Min, -1); }, std::nullopt},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(c.operation(), *c.expected);
        } else {
            // The value returned by operation is discarded; only the raised error is checked.
            ExpectOverflow([&] { c.operation(); });
        }
    }
}

// ---- Text of numbers ------------------------------------------------------------------------

struct TextCase {
    double input;
    // Str puts a space before a non-negative number and drops the 0 before the point, giving " .5"
    // or "-.5". NumberText has neither the space nor the dropped 0, giving "0.5".
    const char* str;
    const char* text;
    friend void PrintTo(const TextCase& c, std::ostream* os) {
        *os << "{input " << Shortest(c.input) << ", Str \"" << c.str << "\"}";
    }
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, StrAndNumberText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(Str(c.input), c.str);
    EXPECT_EQ(NumberText(c.input), c.text);
}

// Output keeps at most 15 significant digits, so 2/3 ends in 7 and 999999999999999.9 rounds to
// 1E+15. From 1e15 upward, and below 0.0001, the E form is used with a signed exponent of at least
// two digits, such as 1E-05 or 1E+100. -0.0 prints as " 0" and "0".
INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    testing::Values(TextCase{120, " 120", "120"}, TextCase{-15, "-15", "-15"},
                    TextCase{0, " 0", "0"}, TextCase{-0.0, " 0", "0"}, TextCase{100, " 100", "100"},
                    TextCase{1.5, " 1.5", "1.5"}, TextCase{0.5, " .5", "0.5"},
                    TextCase{-0.5, "-.5", "-0.5"}, TextCase{0.1, " .1", "0.1"},
                    TextCase{0.3, " .3", "0.3"}, TextCase{1024.7, " 1024.7", "1024.7"},
                    TextCase{999999999, " 999999999", "999999999"},
                    TextCase{1.0 / 3.0, " .333333333333333", "0.333333333333333"},
                    TextCase{2.0 / 3.0, " .666666666666667", "0.666666666666667"},
                    TextCase{-123.456, "-123.456", "-123.456"},
                    TextCase{1e14, " 100000000000000", "100000000000000"},
                    TextCase{99999999999999.9, " 99999999999999.9", "99999999999999.9"},
                    TextCase{1e15, " 1E+15", "1E+15"},
                    TextCase{999999999999999.9, " 1E+15", "1E+15"},  // rounds up at 15 digits
                    TextCase{1e20, " 1E+20", "1E+20"}, TextCase{-2.5e20, "-2.5E+20", "-2.5E+20"},
                    TextCase{123456789012345678.0, " 1.23456789012346E+17", "1.23456789012346E+17"},
                    TextCase{1e100, " 1E+100", "1E+100"}, TextCase{0.0001, " .0001", "0.0001"},
                    TextCase{-0.00012, "-.00012", "-0.00012"}, TextCase{0.00001, " 1E-05", "1E-05"},
                    TextCase{1.5e-7, " 1.5E-07", "1.5E-07"},
                    TextCase{-1.5e-7, "-1.5E-07", "-1.5E-07"}),
    [](const auto& testInfo) { return "Input" + NumberName(testInfo.param.input); });

}  // namespace
}  // namespace zv::vb
