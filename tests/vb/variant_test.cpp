/*
 * Checks Variant, a value of kind Empty, Number, Text or Boolean, and how it compares and
 * converts; it also checks ParseNumber, which reads number text. Failed conversions must raise
 * RuntimeError with a given ErrorNumber, which ExpectVariantError checks. The conversion and
 * parsing tests are parameterised: each case holds its input and an optional result, and an absent
 * result means the call must fail. Each case is named after its input in the test list.
 */
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/vb/runtime_error.h"

namespace zv::vb {
namespace {

// Fails the test if call returns; a RuntimeError must carry number, and any other exception
// escapes to gtest, which reports it.
template <typename Call>
void ExpectVariantError(Call call, ErrorNumber number) {
    try {
        call();
        ADD_FAILURE() << "no error raised, expected error " << static_cast<int>(number);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.Number(), number);
    }
}

TEST(VariantKind, TakesTheKindOfWhatIsStored) {
    using Kind = Variant::Kind;
    EXPECT_EQ(Variant().GetKind(), Kind::Empty);
    EXPECT_EQ(Variant(1.5).GetKind(), Kind::Number);
    // An int is stored as a Number too.
    EXPECT_EQ(Variant(7).GetKind(), Kind::Number);
    EXPECT_EQ(Variant(std::string("a")).GetKind(), Kind::Text);
    EXPECT_EQ(Variant(std::string_view("a")).GetKind(), Kind::Text);
    EXPECT_EQ(Variant(true).GetKind(), Kind::Boolean);
    EXPECT_EQ(Variant(false).GetKind(), Kind::Boolean);
}

TEST(VariantKind, ACharPointerStaysAText) {
    // A literal must not decay to a pointer and then convert to bool.
    Variant name = "True";
    EXPECT_TRUE(name.IsText());
    EXPECT_EQ(name.ToText(), "True");
    // Char literals compare as text: "" equals an empty string, and "0" is not false.
    EXPECT_EQ(Variant(""), Variant(std::string()));
    EXPECT_NE(Variant("0"), Variant(false));
}

TEST(VariantKind, EqualityComparesKindAndValue) {
    EXPECT_EQ(Variant(12), Variant(12.0));
    EXPECT_NE(Variant(12), Variant("12"));
    // Equal conversions do not make equal values: True converts to -1 and Empty to 0 and to "",
    // yet each pair here is unequal because the kinds differ.
    EXPECT_NE(Variant(-1), Variant(true));
    EXPECT_NE(Variant(0), Variant());
    EXPECT_NE(Variant(""), Variant());
}

struct ToNumberCase {
    const char* name;
    Variant value;
    std::optional<double> number;  // empty: error 13
    // gtest prints a parameter through PrintTo, so failures show the case name instead of raw
    // bytes.
    friend void PrintTo(const ToNumberCase& c, std::ostream* os) { *os << c.name; }
};

class VariantToNumber : public testing::TestWithParam<ToNumberCase> {};

// Text is read as a number only: blanks around it and an exponent are allowed, but the word True
// and trailing letters raise error 13, while the Boolean True itself gives -1.
TEST_P(VariantToNumber, ConvertsOrRaisesTypeMismatch) {
    const ToNumberCase& c = GetParam();
    if (c.number) {
        EXPECT_EQ(c.value.ToNumber(), *c.number);
    } else {
        ExpectVariantError([&] { c.value.ToNumber(); }, ErrorNumber::TypeMismatch);
    }
}

// The lambda names each instance after its case, for example
// Cases/VariantToNumber.ConvertsOrRaisesTypeMismatch/NumericText.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantToNumber,
    testing::Values(ToNumberCase{"Empty", Variant(), 0.0}, ToNumberCase{"True", true, -1.0},
                    ToNumberCase{"False", false, 0.0}, ToNumberCase{"Number", -15.25, -15.25},
                    ToNumberCase{"NumericText", "12", 12.0},
                    ToNumberCase{"TextWithBlanks", " \t1024.7 ", 1024.7},
                    ToNumberCase{"ExponentText", "1E3", 1000.0},
                    ToNumberCase{"WordText", "abc", std::nullopt},
                    ToNumberCase{"EmptyText", "", std::nullopt},
                    ToNumberCase{"BooleanWordText", "True", std::nullopt},
                    ToNumberCase{"TextWithTrailingJunk", "12abc", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Whole numbers print without a decimal point, Booleans as True and False, and text unchanged.
TEST(VariantToText, GivesThePlainForm) {
    EXPECT_EQ(Variant().ToText(), "");
    EXPECT_EQ(Variant(1024.7).ToText(), "1024.7");
    EXPECT_EQ(Variant(-15).ToText(), "-15");
    EXPECT_EQ(Variant(0.5).ToText(), "0.5");
    EXPECT_EQ(Variant(true).ToText(), "True");
    EXPECT_EQ(Variant(false).ToText(), "False");
    EXPECT_EQ(Variant("00:00").ToText(), "00:00");
}

struct ToBooleanCase {
    const char* name;
    Variant value;
    std::optional<bool> boolean;  // empty: error 13
    friend void PrintTo(const ToBooleanCase& c, std::ostream* os) { *os << c.name; }
};

class VariantToBoolean : public testing::TestWithParam<ToBooleanCase> {};

// Any nonzero number, 0.25 included, is true; text may be true or false in any case, or a number
// judged by its value; other text, even "#TRUE#" or "", raises error 13.
TEST_P(VariantToBoolean, ConvertsOrRaisesTypeMismatch) {
    const ToBooleanCase& c = GetParam();
    if (c.boolean) {
        EXPECT_EQ(c.value.ToBoolean(), *c.boolean);
    } else {
        ExpectVariantError([&] { c.value.ToBoolean(); }, ErrorNumber::TypeMismatch);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantToBoolean,
    testing::Values(ToBooleanCase{"Empty", Variant(), false}, ToBooleanCase{"True", true, true},
                    ToBooleanCase{"False", false, false}, ToBooleanCase{"Zero", 0, false},
                    ToBooleanCase{"Fraction", 0.25, true}, ToBooleanCase{"MinusOne", -1, true},
                    ToBooleanCase{"TrueTextAnyCase", "tRuE", true},
                    ToBooleanCase{"FalseTextAnyCase", "FALSE", false},
                    ToBooleanCase{"NumericText", "12", true}, ToBooleanCase{"ZeroText", "0", false},
                    ToBooleanCase{"WordText", "abc", std::nullopt},
                    ToBooleanCase{"FileBooleanText", "#TRUE#", std::nullopt},
                    ToBooleanCase{"EmptyText", "", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ParseCase {
    const char* text;
    std::optional<double> number;  // empty: no number
    // Prints the text quoted and escaped, so blanks and tabs stay visible in failure messages.
    friend void PrintTo(const ParseCase& c, std::ostream* os) {
        *os << testing::PrintToString(std::string(c.text));
    }
};

// A test name for the text: "Text", then its letters and digits as they are and the other
// characters spelt out, so "-.5" is TextMinusPoint5.
std::string TextName(std::string_view text) {
    // Test names allow only letters, digits and underscores, so these characters become words and
    // any other becomes '_': "1e-2" gives Text1eMinus2, and "  7 " gives TextSpaceSpace7Space.
    static constexpr std::pair<char, std::string_view> kWords[] = {
        {'-', "Minus"}, {'+', "Plus"},  {'.', "Point"}, {',', "Comma"},
        {'#', "Hash"},  {' ', "Space"}, {'\t', "Tab"}};
    std::string name = text.empty() ? "TextEmpty" : "Text";
    for (const char c : text) {
        const auto word = std::ranges::find(kWords, c, &std::pair<char, std::string_view>::first);
        if (word != std::end(kWords)) {
            name += word->second;
        } else {
            // isalnum needs a value representable as unsigned char, so a negative char is cast
            // first.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, AcceptsTheRunTimeFormsOnly) {
    const ParseCase& c = GetParam();
    // The sentinel shows whether a rejected parse wrote to out.
    double out = 123456.0;
    bool parsed = ParseNumber(c.text, out);
    EXPECT_EQ(parsed, c.number.has_value());
    if (c.number) {
        EXPECT_EQ(out, *c.number);
    } else {
        EXPECT_EQ(out, 123456.0) << "out must stay untouched";
    }
}

// Accepted: one optional sign, a point at either end, an E or D exponent in either case with an
// optional sign, blanks and tabs around, leading zeros, the largest double, a subnormal, and tiny
// or zero values that come out as 0 even with a huge exponent.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseNumberTest,
    testing::Values(ParseCase{"12", 12.0}, ParseCase{"-3", -3.0}, ParseCase{"+4", 4.0},
                    ParseCase{"1024.7", 1024.7}, ParseCase{".5", 0.5}, ParseCase{"-.5", -0.5},
                    ParseCase{"5.", 5.0}, ParseCase{"1E3", 1000.0}, ParseCase{"1e-2", 0.01},
                    ParseCase{"1e+2", 100.0}, ParseCase{"1D2", 100.0}, ParseCase{"2d-1", 0.2},
                    ParseCase{"  7 ", 7.0}, ParseCase{"\t-8\t", -8.0}, ParseCase{"007", 7.0},
                    ParseCase{"1.7976931348623157e308", 1.7976931348623157e308},
                    ParseCase{"2e-310", 2e-310}, ParseCase{"1e-400", 0.0},
                    ParseCase{"0e99999999999999999999", 0.0}),
    [](const auto& testInfo) { return TextName(testInfo.param.text); });

// Rejected: hex, inf, nan, a comma decimal, blanks or a second sign inside, a bare point, sign or
// exponent, and trailing text; each returns false rather than raising.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ParseNumberTest,
    testing::Values(ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                    ParseCase{"abc", std::nullopt}, ParseCase{"1.2.3", std::nullopt},
                    ParseCase{"1e", std::nullopt}, ParseCase{"1e+", std::nullopt},
                    ParseCase{"--1", std::nullopt}, ParseCase{"+-1", std::nullopt},
                    ParseCase{"0x10", std::nullopt}, ParseCase{".", std::nullopt},
                    ParseCase{"-", std::nullopt}, ParseCase{"e5", std::nullopt},
                    ParseCase{"1 2", std::nullopt}, ParseCase{"1,5", std::nullopt},
                    ParseCase{"inf", std::nullopt}, ParseCase{"nan", std::nullopt},
                    ParseCase{"12abc", std::nullopt}, ParseCase{"- 1", std::nullopt},
                    ParseCase{"#TRUE#", std::nullopt}),
    [](const auto& testInfo) { return TextName(testInfo.param.text); });

TEST(ParseNumber, TooLargeForADoubleIsOverflow) {
    // Magnitudes past the largest double raise Overflow instead of returning false; the last
    // exponent exceeds any 64-bit integer, yet must still count as overflow.
    for (const char* text : {"1E400", "-1e999", "1.8e308", "123456789e99999999999999999999"}) {
        SCOPED_TRACE(text);
        double out = 0.0;
        ExpectVariantError([&] { ParseNumber(text, out); }, ErrorNumber::Overflow);
    }
}

TEST(ParseNumber, KeepsTheSignOfAnUnderflowingNegative) {
    double out = 1.0;
    ASSERT_TRUE(ParseNumber("-1e-400", out));
    // -0.0 == 0.0, so this passes for either zero; signbit checks that the minus sign survived.
    EXPECT_EQ(out, 0.0);
    EXPECT_TRUE(std::signbit(out));
}

}  // namespace
}  // namespace zv::vb
