/*
 * Tests the data-file layer. A Writer turns values into CR LF lines, and a Reader parses text back
 * into variants or typed fields. Further checks open only ordinary files within a size limit, and
 * the saving functions replace files through a temporary while keeping owners, groups, permission
 * bits and symbolic links. Every expected failure is a RuntimeError carrying an error number and
 * the file's name, checked through ExpectFileError. Tests that depend on permissions run their
 * call through ErrorAsUnprivilegedUser, so they still hold when the suite runs as root, and RAII
 * guards set process-wide state for one test and restore it on exit.
 */
#include "platform/vb/datafile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vb/runtime_error.h"
#include "support/file_bytes.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

namespace zv::vb {
namespace {

namespace fs = std::filesystem;
using testing_support::ErrorAsUnprivilegedUser;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Runs call and expects a RuntimeError with the given number that names file.
template <typename Call>
void ExpectFileError(Call call, ErrorNumber number, const std::string& file) {
    // Only RuntimeError is caught here; any other exception leaves this helper and gtest reports
    // it as a failure of the test.
    try {
        call();
        // Reached only when call returns normally, so a call that should fail but succeeds is
        // recorded as a failure instead of passing silently.
        ADD_FAILURE() << "no error raised, expected error " << static_cast<int>(number);
    } catch (const RuntimeError& error) {
        // Both the number and the file name are compared, so an error raised for the wrong file
        // fails even when its number is right.
        EXPECT_EQ(error.Number(), number);
        EXPECT_EQ(error.File(), file);
    }
}

// A fresh folder per test that the unprivileged user of some tests can reach too.
class DataFileFolder : public testing::Test {
protected:
    // Declared before folder_, so it is constructed first and folder_ copies a path that already
    // exists and is empty.
    testing_support::ReachableFolder reachable_;
    const fs::path folder_ = reachable_.Path();
};

// ---- Writer ---------------------------------------------------------------------------------

TEST(DataFileWriter, WritesOneValuePerLineWithCrLf) {
    // Each Write adds one line: text is quoted, numbers and booleans are bare, and an Empty
    // variant or an empty string_view becomes an empty quoted text.
    Writer writer;
    writer.Write("Ann");
    writer.Write(std::string("Smith, J"));
    writer.Write(120);
    writer.Write(-0.5);
    // 1024.7 must come out as written, with no trailing zeros or exponent, and -0.5 keeps its
    // leading zero.
    writer.Write(1024.7);
    writer.Write(true);
    writer.Write(false);
    // Variant() (Empty) and std::string_view() both produce "" on a line of their own, so no value
    // is dropped from the count.
    writer.Write(Variant());
    writer.Write(std::string_view());
    // A Variant holding text is quoted like a plain string, so "00:00" is not later parsed as
    // anything but text.
    writer.Write(Variant("00:00"));
    EXPECT_EQ(writer.Text(),
              "\"Ann\"\r\n\"Smith, J\"\r\n120\r\n-0.5\r\n1024.7\r\n#TRUE#\r\n#FALSE#\r\n"
              "\"\"\r\n\"\"\r\n\"00:00\"\r\n");
}

// Mirrors the field kinds of a settings record: a Variant, a long, a 16-bit and a 32-bit integer,
// a double, and a boolean.
TEST(DataFileWriter, WritesASettingsRecordFromItsFieldKinds) {
    const std::int16_t bgIndex = 5;
    const std::int32_t explodeTime = 400;
    Writer writer;
    writer.Write(Variant(2));  // SetIndex
    writer.Write(12);          // BrickCover
    writer.Write(bgIndex);
    writer.Write(explodeTime);
    // A whole-number double is written without a decimal part: 2000.0 becomes "2000", which then
    // reads back as the Variant 2000.
    writer.Write(Variant(2000.0));  // EndDelay
    writer.Write(false);            // SoundOn
    EXPECT_EQ(writer.Text(), "2\r\n12\r\n5\r\n400\r\n2000\r\n#FALSE#\r\n");

    // The text written above is read back field by field with the matching typed readers, proving
    // the two sides agree.
    Reader reader(writer.Text(), "Zarvellion.cfg");
    EXPECT_EQ(reader.ReadVariant(), Variant(2));
    EXPECT_EQ(reader.ReadLong(), 12);
    EXPECT_EQ(reader.ReadInteger(), bgIndex);
    EXPECT_EQ(reader.ReadLong(), explodeTime);
    EXPECT_EQ(reader.ReadVariant(), Variant(2000));
    EXPECT_FALSE(reader.ReadBoolean());
}

// The file format has no escape for a double quote, so Write replaces each one with a single
// quote; otherwise the quote would end the value early when read.
TEST(DataFileWriter, ReplacesDoubleQuotesSoTheFileReadsBack) {
    Writer writer;
    writer.Write("Say \"hi\", Bob");
    writer.Write(Variant("\""));
    writer.Write(7);
    // "Say \"hi\", Bob" comes out as "Say 'hi', Bob" inside quotes, so the comma stays part of the
    // value; a lone quote becomes "'".
    EXPECT_EQ(writer.Text(), "\"Say 'hi', Bob\"\r\n\"'\"\r\n7\r\n");

    Reader reader(writer.Text(), "Zarvellion.hs");
    EXPECT_EQ(reader.ReadText(), "Say 'hi', Bob");
    EXPECT_EQ(reader.ReadText(), "'");
    EXPECT_EQ(reader.ReadInteger(), 7);
}

// Values chosen to look like other kinds: quoted texts such as "12", "#TRUE#" and "00:00" must
// stay text, and inner line ends and outer blanks survive inside quotes.
TEST(DataFileRoundTrip, ValuesReadBackWithTheirKinds) {
    const std::vector<Variant> written = {"Smith, J", true,     false, -15,    1024.7,
                                          0.5,        "00:00",  "12",  "",     "two\r\nlines",
                                          " padded ", "#TRUE#", 1e20,  1.5e-7, 999999999};
    Writer writer;
    for (const Variant& value : written) writer.Write(value);

    // Fifteen values are written, so fifteen reads succeed and the sixteenth runs past the end.
    Reader reader(writer.Text(), "Zarvellion.hs");
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.ReadVariant(), written[i]);
    }
    // Running out is InputPastEndOfFile naming the reader's file, not an Empty value.
    ExpectFileError([&] { reader.ReadVariant(); }, ErrorNumber::InputPastEndOfFile,
                    "Zarvellion.hs");
}

// Empty is not kept as a kind: it reads back as empty text. What matters is that it still occupies
// one value, so the 3 after it is not misread.
TEST(DataFileRoundTrip, EmptyIsWrittenAsAnEmptyTextAndKeepsTheCount) {
    Writer writer;
    writer.Write(Variant());
    writer.Write(3);
    Reader reader(writer.Text(), "f");
    EXPECT_EQ(reader.ReadVariant(), Variant(""));
    EXPECT_EQ(reader.ReadVariant(), Variant(3));
}

// The typed readers accept what the Writer made of each kind: a quoted text, a bare integer, a
// fraction and a boolean.
TEST(DataFileRoundTrip, TypedFieldsOfAHighScoreRow) {
    Writer writer;
    writer.Write("Smith, J");
    writer.Write(Variant(-15));
    writer.Write("00:00");
    writer.Write(Variant(0.5));
    writer.Write(Variant(true));
    Reader reader(writer.Text(), "Zarvellion.hs");
    EXPECT_EQ(reader.ReadText(), "Smith, J");
    // The Variant(-15) written as a bare number reads back through ReadNumber as the double -15.
    EXPECT_EQ(reader.ReadNumber(), -15.0);
    EXPECT_EQ(reader.ReadText(), "00:00");
    EXPECT_EQ(reader.ReadNumber(), 0.5);
    EXPECT_TRUE(reader.ReadBoolean());
}

// ---- Reader syntax --------------------------------------------------------------------------

struct SyntaxCase {
    // Printed instead of the whole case, so gtest names each instance by this field.
    const char* name;
    std::string content;
    // Every value is read with ReadVariant, and one further read must fail, so a case also proves
    // that no extra value appears.
    std::vector<Variant> values;  // then no value is left
    friend void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }
};

// One instance per SyntaxCase below; each feeds its content to a Reader named test.cfg.
class DataFileSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(DataFileSyntax, ReadsTheValuesThenRunsOut) {
    const SyntaxCase& c = GetParam();
    Reader reader(c.content, "test.cfg");
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.ReadVariant(), c.values[i]);
    }
    // After the listed values the reader must be exhausted; an extra value here means the syntax
    // produced something unexpected.
    ExpectFileError([&] { reader.ReadVariant(); }, ErrorNumber::InputPastEndOfFile, "test.cfg");
}

// Separators are commas and any of CR LF, LF or CR. Blanks before and after an unquoted value are
// dropped, and a quoted value keeps everything up to its closing quote, with anything after it
// skipped up to the next separator. A comma right before a line end makes no value, but two commas
// in a row make an Empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileSyntax,
    testing::Values(
        SyntaxCase{"CommaSeparated", "1,2,3", {1, 2, 3}},
        SyntaxCase{"CrLfLines", "1\r\n2\r\n3\r\n", {1, 2, 3}},
        SyntaxCase{"LfOnlyLines", "1\n\"a\"\n3\n", {1, "a", 3}},
        SyntaxCase{"CrOnlyLines", "1\r\"a\"\r3", {1, "a", 3}},
        SyntaxCase{"CommasAndLinesMixed", "1,2\r\n3,4\n", {1, 2, 3, 4}},
        SyntaxCase{"BlanksBeforeSkipped", "  1 ,\t 2\r\n \t\"a\"", {1, 2, "a"}},
        SyntaxCase{"TrailingBlanksRemoved", "Smith  \t,x", {"Smith", "x"}},
        SyntaxCase{"InnerBlanksKept", "Mary Ann ,1", {"Mary Ann", 1}},
        SyntaxCase{"QuotedThenJunkBeforeComma", "\"Ann\" junk,5\r\n", {"Ann", 5}},
        SyntaxCase{"QuotedThenJunkBeforeLineEnd", "\"Ann\"x y\r\n7", {"Ann", 7}},
        SyntaxCase{"QuotedKeepsCommasAndLineEnds", "\"a, b\r\nc\",1", {"a, b\r\nc", 1}},
        SyntaxCase{"QuotedKeepsBlanks", "\" x \"", {" x "}},
        SyntaxCase{"BlankLinesSkipped", "\r\n\r\n1\r\n\r\n  \r\n2\r\n\r\n", {1, 2}},
        SyntaxCase{"CommaBeforeLineEndMakesNoValue", "1,\r\n2", {1, 2}},
        SyntaxCase{"UnterminatedQuoteRunsToTheEnd", "1,\"abc,def\r\n9", {1, "abc,def\r\n9"}},
        SyntaxCase{"EmptyValueBetweenCommas", "1,,2", {1, Variant(), 2}},
        SyntaxCase{"BlankValueBetweenCommas", "1,  ,2", {1, Variant(), 2}},
        SyntaxCase{"EmptyQuotedIsText", "\"\",1", {"", 1}},
        SyntaxCase{"BooleansAnyCase", "#TRUE#,#false#,#True#", {true, false, true}},
        SyntaxCase{"QuotedBooleanIsText", "\"#TRUE#\"", {"#TRUE#"}},
        SyntaxCase{"QuotedNumberIsText", "\"12\",\"00:00\"", {"12", "00:00"}},
        SyntaxCase{"NumberForms", "-15,1024.7,.5,1E3,1D2,+4", {-15, 1024.7, 0.5, 1000, 100, 4}},
        SyntaxCase{"NonNumbersAreText",
                   "1.2.3,00:00,abc,#2020-01-02#",
                   {"1.2.3", "00:00", "abc", "#2020-01-02#"}},
        SyntaxCase{"EmptyFile", "", {}}, SyntaxCase{"OnlyBlankLines", "  \r\n\t\n\r", {}},
        // A byte-order mark at the start, as some editors write, is skipped once; anywhere
        // else it is part of a value.
        SyntaxCase{"ByteOrderMarkSkipped",
                   "\xEF\xBB\xBF"
                   "1,2",
                   {1, 2}},
        SyntaxCase{"ByteOrderMarkBeforeAQuote", "\xEF\xBB\xBF\"Ann\",1", {"Ann", 1}},
        SyntaxCase{"ByteOrderMarkBeforeABoolean", "\xEF\xBB\xBF#TRUE#", {true}},
        SyntaxCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        SyntaxCase{"SecondByteOrderMarkIsText",
                   "\xEF\xBB\xBF\xEF\xBB\xBF"
                   "1",
                   {"\xEF\xBB\xBF"
                    "1"}},
        SyntaxCase{"ByteOrderMarkAfterTheStartIsText",
                   "1,\xEF\xBB\xBF"
                   "2",
                   {1,
                    "\xEF\xBB\xBF"
                    "2"}},
        SyntaxCase{"HalfAByteOrderMarkIsText",
                   "\xEF\xBB"
                   "1",
                   {"\xEF\xBB"
                    "1"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Pairs some content with the text that ReadText must return as the first value.
struct TextCase {
    const char* name;
    std::string content;
    std::string text;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class DataFileText : public testing::TestWithParam<TextCase> {};

// ReadText returns unquoted values as their characters, trailing blanks cut, so "12.50" keeps its
// zero and "#TRUE#" is not turned into a boolean.
TEST_P(DataFileText, ReadsTheValueAsItStands) {
    const TextCase& c = GetParam();
    Reader reader(c.content, "f");
    EXPECT_EQ(reader.ReadText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFileText,
                         testing::Values(TextCase{"Quoted", "\" Ann \",1", " Ann "},
                                         TextCase{"Unquoted", "  Ann Lee  ,1", "Ann Lee"},
                                         TextCase{"UnquotedBoolean", "#TRUE#", "#TRUE#"},
                                         TextCase{"UnquotedNumberAsWritten", "12.50\r\n", "12.50"},
                                         TextCase{"EmptyValue", ",x", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Reading into typed fields --------------------------------------------------------------

enum class Field { Number, Integer, Long, Boolean };

// One typed read of content's first value, either its converted value or the error it must raise.
struct FieldCase {
    const char* name;
    Field field;
    std::string content;
    // Compared as a double, so each typed result is widened first; a boolean is encoded as -1 for
    // true and 0 for false.
    double value;                      // Booleans as -1 / 0
    // When set, the read must raise this number naming Level.cfg, and value is not looked at.
    std::optional<ErrorNumber> error;  // when set, value is ignored
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

// Widens each typed reader's result to double so that one FieldCase table covers all four kinds.
double ReadField(Reader& reader, Field field) {
    switch (field) {
        case Field::Number:
            return reader.ReadNumber();
        case Field::Integer:
            return reader.ReadInteger();
        case Field::Long:
            return reader.ReadLong();
        case Field::Boolean:
            // True maps to -1, in line with the encoding FieldCase uses for booleans.
            return reader.ReadBoolean() ? -1.0 : 0.0;
    }
    // Reached only by a Field value outside the four enumerators.
    return 0.0;
}

class DataFileField : public testing::TestWithParam<FieldCase> {};

// Each case either compares the converted value or expects the error with the reader's file name.
TEST_P(DataFileField, ConvertsToTheFieldKind) {
    const FieldCase& c = GetParam();
    Reader reader(c.content, "Level.cfg");
    if (c.error) {
        ExpectFileError([&] { ReadField(reader, c.field); }, *c.error, "Level.cfg");
    } else {
        EXPECT_EQ(ReadField(reader, c.field), c.value);
    }
}

// Short names to keep the case tables on one line each.
constexpr auto kMismatch = ErrorNumber::TypeMismatch;
constexpr auto kOverflow = ErrorNumber::Overflow;

// ReadNumber turns booleans into -1 and 0 and converts a quoted number. It refuses words, empty
// values, quoted booleans and malformed numbers as TypeMismatch, and reports a value beyond the
// double range, 1e999, as Overflow.
INSTANTIATE_TEST_SUITE_P(
    Number, DataFileField,
    testing::Values(FieldCase{"Negative", Field::Number, "-15", -15, {}},
                    FieldCase{"Fraction", Field::Number, "1024.7", 1024.7, {}},
                    FieldCase{"PointFirst", Field::Number, "  .5  ,", 0.5, {}},
                    FieldCase{"TrueIsMinusOne", Field::Number, "#TRUE#", -1, {}},
                    FieldCase{"FalseIsZero", Field::Number, "#false#", 0, {}},
                    FieldCase{"QuotedNumber", Field::Number, "\" 12 \"", 12, {}},
                    FieldCase{"QuotedExponent", Field::Number, "\"1E3\"", 1000, {}},
                    FieldCase{"DExponent", Field::Number, "1D2", 100, {}},
                    FieldCase{"Word", Field::Number, "abc", 0, kMismatch},
                    FieldCase{"EmptyValue", Field::Number, ",1", 0, kMismatch},
                    FieldCase{"QuotedWord", Field::Number, "\"abc\"", 0, kMismatch},
                    FieldCase{"QuotedBoolean", Field::Number, "\"#TRUE#\"", 0, kMismatch},
                    FieldCase{"TwoPoints", Field::Number, "1.2.3", 0, kMismatch},
                    FieldCase{"TooLarge", Field::Number, "1e999", 0, kOverflow}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ReadInteger rounds halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The range check
// follows the rounding, so 32767.5 rounds to 32768 and overflows, just as 40000 and -32769 do.
INSTANTIATE_TEST_SUITE_P(
    Integer, DataFileField,
    testing::Values(FieldCase{"TieToEvenDown", Field::Integer, "2.5", 2, {}},
                    FieldCase{"TieToEvenUp", Field::Integer, "3.5", 4, {}},
                    FieldCase{"NegativeTie", Field::Integer, "-2.5", -2, {}},
                    FieldCase{"Largest", Field::Integer, "32767", 32767, {}},
                    FieldCase{"Smallest", Field::Integer, "-32768", -32768, {}},
                    FieldCase{"True", Field::Integer, "#TRUE#", -1, {}},
                    FieldCase{"TooLarge", Field::Integer, "40000", 0, kOverflow},
                    FieldCase{"TooSmall", Field::Integer, "-32769", 0, kOverflow},
                    FieldCase{"RoundsOutOfRange", Field::Integer, "32767.5", 0, kOverflow},
                    FieldCase{"Word", Field::Integer, "abc", 0, kMismatch}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ReadLong applies the same half-to-even rounding over the 32-bit range: 0.5 gives 0, 1.5 gives 2.
// Both 3e9 and 2147483647.5, which rounds to 2147483648, overflow.
INSTANTIATE_TEST_SUITE_P(
    Long, DataFileField,
    testing::Values(FieldCase{"Largest", Field::Long, "2147483647", 2147483647, {}},
                    FieldCase{"Smallest", Field::Long, "-2147483648", -2147483648.0, {}},
                    FieldCase{"BeyondInteger", Field::Long, "40000", 40000, {}},
                    FieldCase{"HalfToEvenZero", Field::Long, "0.5", 0, {}},
                    FieldCase{"HalfToEvenTwo", Field::Long, "1.5", 2, {}},
                    FieldCase{"ThreeBillion", Field::Long, "3e9", 0, kOverflow},
                    FieldCase{"RoundsOutOfRange", Field::Long, "2147483647.5", 0, kOverflow},
                    FieldCase{"Word", Field::Long, "abc", 0, kMismatch}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ReadBoolean takes #TRUE# and #FALSE# in any case, or a number where anything nonzero is true,
// with no rounding: -0.25 is true. A word or an empty value is a TypeMismatch.
INSTANTIATE_TEST_SUITE_P(
    Boolean, DataFileField,
    testing::Values(FieldCase{"True", Field::Boolean, "#TRUE#", -1, {}},
                    FieldCase{"FalseAnyCase", Field::Boolean, "#False#", 0, {}},
                    FieldCase{"Zero", Field::Boolean, "0", 0, {}},
                    FieldCase{"NonZero", Field::Boolean, "5", -1, {}},
                    FieldCase{"Fraction", Field::Boolean, "-0.25", -1, {}},
                    FieldCase{"QuotedNumber", Field::Boolean, "\"1\"", -1, {}},
                    FieldCase{"Word", Field::Boolean, "abc", 0, kMismatch},
                    FieldCase{"EmptyValue", Field::Boolean, ",", 0, kMismatch}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Errors ---------------------------------------------------------------------------------

TEST(DataFileErrors, AHighScoreFileOneValueShortFailsOnTheLastRead) {
    // Builds a high-score table of ten rows of five values each, 50 values in all.
    Writer writer;
    for (int row = 1; row <= 10; ++row) {
        writer.Write("Player " + std::to_string(row));
        writer.Write(1000 - row);
        // Row 10 gives "01:0" followed by 10 % 10, that is "01:00".
        writer.Write("01:0" + std::to_string(row % 10));
        writer.Write(row);
        writer.Write(row * 2);
    }
    std::string text = writer.Text();
    // The last value is row 10's row * 2, that is 20, so erasing from the last "20\r\n" drops
    // exactly that value and leaves 49.
    text.erase(text.rfind("20\r\n"));  // 49 values
    Reader reader(text, "Zarvellion.hs");
    // Reads 1 to 49 all succeed; the 50th, which a full table would have, must raise
    // InputPastEndOfFile.
    for (int read = 1; read < 50; ++read) {
        SCOPED_TRACE(read);
        ASSERT_NO_THROW(reader.ReadVariant());
    }
    ExpectFileError([&] { reader.ReadVariant(); }, ErrorNumber::InputPastEndOfFile,
                    "Zarvellion.hs");
}

// Each read meets a value it cannot convert: 40000 overflows an integer, 3e9 a long, abc is no
// number, and 1e999 overflows even as a variant.
TEST(DataFileErrors, FailingReadsCarryTheFileName) {
    Reader reader("40000,3e9,abc,1e999,7", "Zarvellion.cfg");
    ExpectFileError([&] { reader.ReadInteger(); }, ErrorNumber::Overflow, "Zarvellion.cfg");
    ExpectFileError([&] { reader.ReadLong(); }, ErrorNumber::Overflow, "Zarvellion.cfg");
    ExpectFileError([&] { reader.ReadNumber(); }, ErrorNumber::TypeMismatch, "Zarvellion.cfg");
    ExpectFileError([&] { reader.ReadVariant(); }, ErrorNumber::Overflow, "Zarvellion.cfg");
    // A failed conversion still consumes its value.
    EXPECT_EQ(reader.ReadInteger(), 7);
}

using DataFileOpen = DataFileFolder;

// The file mixes a CR-only line end with commas, and Open reads all of it so that later reads see
// every value.
TEST_F(DataFileOpen, ReadsTheWholeFile) {
    const fs::path path = folder_ / "Sets.cfg";
    WriteBytes(path, "1\r\"balls.bmp\",\"mask.bmp\"\r20,8,0,32,32");
    Reader reader = Reader::Open(path);
    EXPECT_EQ(reader.ReadInteger(), 1);
    EXPECT_EQ(reader.ReadText(), "balls.bmp");
    EXPECT_EQ(reader.ReadText(), "mask.bmp");
    for (double expected : {20.0, 8.0, 0.0, 32.0, 32.0}) EXPECT_EQ(reader.ReadNumber(), expected);
    // Open names its error after the path it was given, as a string.
    ExpectFileError([&] { reader.ReadNumber(); }, ErrorNumber::InputPastEndOfFile, path.string());
}

// A missing file and a file in missing folders are both FileNotFound, each naming the path asked
// for.
TEST_F(DataFileOpen, AMissingFileIsFileNotFound) {
    const fs::path path = folder_ / "Zarvellion.cfg";
    ExpectFileError([&] { Reader::Open(path); }, ErrorNumber::FileNotFound, path.string());
    const fs::path inMissingFolder = folder_ / "Graphics" / "sets" / "Sets.cfg";
    ExpectFileError([&] { Reader::Open(inMissingFolder); }, ErrorNumber::FileNotFound,
                    inMissingFolder.string());
}

TEST_F(DataFileOpen, ADirectoryIsFileNotFound) {
    // Opening a folder where a file is expected counts as FileNotFound, not as an access error.
    ExpectFileError([&] { Reader::Open(folder_); }, ErrorNumber::FileNotFound, folder_.string());
}

TEST_F(DataFileOpen, OtherOpenFailuresArePathFileAccessError) {
    // A 300-character name is longer than Linux allows for one path component, so opening fails
    // for a reason other than absence.
    const fs::path tooLong = folder_ / std::string(300, 'x');
    ExpectFileError([&] { Reader::Open(tooLong); }, ErrorNumber::PathFileAccessError,
                    tooLong.string());
}

TEST_F(DataFileOpen, AnUnreadableFileIsPathFileAccessError) {
    const fs::path path = folder_ / "Level.cfg";
    WriteBytes(path, "1\r\n");
    fs::permissions(path, fs::perms::none);
    // Root ignores permission bits, so the open runs as nobody and must return 75, the code of
    // PathFileAccessError.
    EXPECT_EQ(ErrorAsUnprivilegedUser([&] { Reader::Open(path); }), 75);
}

// ---- Only ordinary files, of a data file's size --------------------------------------------

// Ends the test process if a call does not come back within a few seconds: a reader waiting on
// a pipe then fails the test instead of hanging the run.
class HangGuard {
public:
    // Default SIGALRM ends the process after ten seconds if a read blocks; the destructor cancels
    // it once the cases return.
    HangGuard() { ::alarm(10); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// A file is looked at before it is opened, and through the open file again: only an ordinary
// file of at most the given size is read, and nothing else is waited on.
TEST_F(DataFileOpen, ReadOrdinaryFileTellsWhatItFound) {
    // ReadOrdinaryFile is called below with a limit of 100 bytes, so big.cfg's 101 bytes are one
    // over it and empty.cfg is a file of zero bytes.
    WriteBytes(folder_ / "plain.cfg", "1,2\r\n");
    WriteBytes(folder_ / "empty.cfg", "");
    WriteBytes(folder_ / "big.cfg", std::string(101, 'x'));
    // A named pipe with no writer; opening it for reading in the usual way would block, which
    // HangGuard turns into a failed run.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.cfg").c_str(), 0644), 0);
    fs::create_directories(folder_ / "folder.cfg");
    // Links are followed: a link to a folder reports Directory, a link to a pipe or to /dev/zero
    // NotRegular, and a link to nothing Missing.
    fs::create_symlink(folder_ / "folder.cfg", folder_ / "folder_link.cfg");
    fs::create_symlink("/dev/zero", folder_ / "zero.cfg");
    fs::create_symlink(folder_ / "pipe.cfg", folder_ / "pipe_link.cfg");
    fs::create_symlink(folder_ / "nowhere.cfg", folder_ / "dangling.cfg");
    struct Case {
        fs::path path;
        FileRead result;
        std::string content;
    };
    // Armed only after the setup, so that the alarm covers only the calls to ReadOrdinaryFile.
    const HangGuard guard;
    for (const Case& c : {
             Case{folder_ / "plain.cfg", FileRead::Read, "1,2\r\n"},
             Case{folder_ / "empty.cfg", FileRead::Read, ""},
             Case{folder_ / "big.cfg", FileRead::TooLarge, ""},
             Case{folder_ / "missing.cfg", FileRead::Missing, ""},
             Case{folder_ / "plain.cfg" / "x", FileRead::Missing, ""},
             Case{folder_ / "dangling.cfg", FileRead::Missing, ""},
             Case{folder_ / "folder.cfg", FileRead::Directory, ""},
             Case{folder_ / "folder_link.cfg", FileRead::Directory, ""},
             Case{folder_ / "pipe.cfg", FileRead::NotRegular, ""},
             Case{folder_ / "pipe_link.cfg", FileRead::NotRegular, ""},
             Case{folder_ / "zero.cfg", FileRead::NotRegular, ""},
             Case{"/dev/null", FileRead::NotRegular, ""},
             Case{folder_ / std::string(300, 'x'), FileRead::Failed, ""},
         }) {
        SCOPED_TRACE(c.path.string());
        // Pre-filled so the check shows content is replaced in every case: with the file's bytes
        // after a Read, and with nothing after any refusal.
        std::string content = "left over";
        EXPECT_EQ(ReadOrdinaryFile(c.path, 100, content), c.result);
        EXPECT_EQ(content, c.content);
    }
}

// Named pipes and devices in a data file's place are error 75, naming the file, at once: never
// waiting for a writer or reading without end.
TEST_F(DataFileOpen, ANamedPipeOrADeviceIsPathFileAccessError) {
    // The pipe and links take the names of real data files, and the error must name the path as
    // given, not the link's target.
    const fs::path pipe = folder_ / "Zarvellion.cfg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path zero = folder_ / "Level.cfg";
    fs::create_symlink("/dev/zero", zero);
    const fs::path random = folder_ / "Sets.cfg";
    fs::create_symlink("/dev/urandom", random);
    // The pipe and the endless devices must be refused from what the file is, without waiting on
    // or reading them; the alarm ends a run that hangs.
    const HangGuard guard;
    for (const fs::path& path : {pipe, zero, random, fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        ExpectFileError([&] { Reader::Open(path); }, ErrorNumber::PathFileAccessError,
                        path.string());
    }
}

// A data file of up to a mebibyte is read; one byte more is error 75, and a file of gigabytes is
// refused as quickly, without being read.
TEST_F(DataFileOpen, AFileOverAMebibyteIsPathFileAccessError) {
    const fs::path path = folder_ / "Zarvellion.hs";
    std::string text = "\"Ann\",120";
    // Exactly kMaxDataFileBytes bytes, padded with spaces that the reader drops as trailing
    // blanks, so the largest allowed file still yields its two values.
    text.resize(static_cast<std::size_t>(kMaxDataFileBytes), ' ');
    WriteBytes(path, text);
    Reader reader = Reader::Open(path);
    EXPECT_EQ(reader.ReadText(), "Ann");
    EXPECT_EQ(reader.ReadInteger(), 120);

    // One byte over the limit is refused with error 75 naming the file.
    fs::resize_file(path, kMaxDataFileBytes + 1);
    ExpectFileError([&] { Reader::Open(path); }, ErrorNumber::PathFileAccessError, path.string());
    // 2 << 30 is 2147483648 bytes, made as a sparse file; it is refused as quickly, so the size is
    // judged before anything is read.
    fs::resize_file(path, std::uintmax_t{2} << 30);  // a hole: no disk space, nothing to read
    ExpectFileError([&] { Reader::Open(path); }, ErrorNumber::PathFileAccessError, path.string());
}

// ---- Locale independence --------------------------------------------------------------------

// Sets the global C and C++ locales for the test's duration.
class GlobalLocale {
public:
    // Installs locale as the global C++ locale and keeps the previous one, together with the C
    // locale's name, for the destructor.
    explicit GlobalLocale(const std::locale& locale)
        : oldLocale_(std::locale::global(locale)), oldCLocale_(std::setlocale(LC_ALL, nullptr)) {}
    GlobalLocale(const GlobalLocale&) = delete;
    GlobalLocale& operator=(const GlobalLocale&) = delete;
    // Puts back the C++ global first, then the C locale by its saved name, so no other test runs
    // under the replacement.
    ~GlobalLocale() {
        std::locale::global(oldLocale_);
        std::setlocale(LC_ALL, oldCLocale_.c_str());
    }

private:
    std::locale oldLocale_;
    std::string oldCLocale_;
};

// A numpunct with a decimal comma, a point as thousands separator and groups of three: a stream
// using it would print 1024.7 as 1.024,7.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Shared check: the Writer must still produce "1024.7" and "-0.5", and the Reader must parse them,
// whatever locale is active.
void ExpectPointDecimals() {
    Writer writer;
    writer.Write(1024.7);
    writer.Write(Variant(-0.5));
    EXPECT_EQ(writer.Text(), "1024.7\r\n-0.5\r\n");
    Reader reader("1024.7,-0.5", "f");
    EXPECT_EQ(reader.ReadNumber(), 1024.7);
    EXPECT_EQ(reader.ReadVariant(), Variant(-0.5));
}

// The German locale, with a decimal comma: the machine's own, or one compiled for the test into
// a folder of its own (glibc finds it through LOCPATH) from the locale sources that setup.sh
// installs.
std::locale GermanLocale() {
    try {
        // The machine's own German locale is used when it is installed; the constructor throws
        // runtime_error when it is not.
        return std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
    }
    // The compiled locale goes under the test's own folder, so parallel test processes do not
    // share it.
    const fs::path folder = testing_support::TestFolder() / "locales";
    fs::create_directories(folder);
    const fs::path compiled = folder / "de_DE.UTF-8";
    // localedef runs only when no LC_NUMERIC is there yet; its output is discarded and a nonzero
    // exit fails the test with a message.
    if (!fs::exists(compiled / "LC_NUMERIC")) {
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + compiled.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "localedef could not make de_DE.UTF-8";
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    return std::locale("de_DE.UTF-8");
}

// The C locale is also switched by name, so C-level number formatting uses a decimal comma while
// the point check runs.
TEST(DataFileLocale, PointDecimalsUnderACommaDecimalSystemLocale) {
    const std::locale german = GermanLocale();
    GlobalLocale scoped(german);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    ExpectPointDecimals();
}

TEST(DataFileLocale, PointDecimalsUnderACommaDecimalStreamLocale) {
    // Only the C++ global changes here: a classic locale with the comma numpunct, which the locale
    // takes ownership of.
    GlobalLocale scoped(std::locale(std::locale::classic(), new CommaDecimal));
    ExpectPointDecimals();
}

// ---- Saving ---------------------------------------------------------------------------------

using SaveFile = DataFileFolder;

// The old contents are longer than the new, so any leftover tail would show; a single entry in the
// folder means no temporary is left behind.
TEST_F(SaveFile, ReplacesTheFileAndLeavesNoTemporary) {
    const fs::path path = folder_ / "Zarvellion.cfg";
    WriteBytes(path, "old contents that are longer than the new ones\r\n");
    SaveFileReplacing(path, "1\r\n#TRUE#\r\n");
    EXPECT_EQ(ReadBytes(path), "1\r\n#TRUE#\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Saving to a name that does not exist yet creates the file.
TEST_F(SaveFile, CreatesAFileThatDidNotExist) {
    const fs::path path = folder_ / "Zarvellion.hs";
    SaveFileReplacing(path, "\"Ann\"\r\n");
    EXPECT_EQ(ReadBytes(path), "\"Ann\"\r\n");
}

// 0444 and 0777, as permission sets for the tests below.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kEveryone = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;

// The file may be written by its owner and by others, so nobody can write it, but the folder is
// 0555, so no new file can be made beside it; the save must fail with 70, and the old file and no
// .tmp must be left.
TEST_F(SaveFile, AReadOnlyFolderIsPermissionDeniedAndKeepsTheOldFile) {
    const fs::path path = folder_ / "Zarvellion.cfg";
    WriteBytes(path, "old\r\n");
    fs::permissions(path, kReadOnly | fs::perms::owner_write | fs::perms::others_write);
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    EXPECT_EQ(ErrorAsUnprivilegedUser([&] { SaveFileReplacing(path, "new\r\n"); }), 70);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_FALSE(fs::exists(folder_ / "Zarvellion.cfg.tmp"));
}

// Run as whoever runs the tests, root included: the file's 0444 bits are honoured even where the
// process could override them, and neither bits nor folder change.
TEST_F(SaveFile, AFileMarkedReadOnlyIsRefusedWhoeverRunsTheProgram) {
    const fs::path path = folder_ / "Zarvellion.hs";
    WriteBytes(path, "old\r\n");
    fs::permissions(path, kReadOnly);
    ExpectFileError([&] { SaveFileReplacing(path, "new\r\n"); }, ErrorNumber::PathFileAccessError,
                    path.string());
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(fs::status(path).permissions(), kReadOnly);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// In a folder everyone may write, a file this user may not write is still not replaced (a
// rename would replace it, and its owner's permissions with it).
TEST_F(SaveFile, AFileThisUserMayNotWriteIsRefusedInAWritableFolder) {
    const fs::path path = folder_ / "Zarvellion.hs";
    WriteBytes(path, "old\r\n");
    fs::permissions(folder_, kEveryone);
    // Nobody must not be able to write the file: as root the file stays root's 0644, otherwise
    // 0464 takes write from the owner but gives it to the group.
    if (::geteuid() == 0) {
        fs::permissions(path, kReadOnly | fs::perms::owner_write);  // root's, 0644
    } else {
        fs::permissions(path, kReadOnly | fs::perms::group_write);  // 0464: not the owner's
    }
    // The folder is 0777, so a rename could replace the file, yet the save must refuse it with 75
    // and leave one entry.
    EXPECT_EQ(ErrorAsUnprivilegedUser([&] { SaveFileReplacing(path, "new\r\n"); }), 75);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// The table comes first and may be written, the settings come second and may not.
TEST_F(SaveFile, AFileThatMayNotBeWrittenStopsTheSavingBeforeAnyFileIsWritten) {
    const fs::path table = folder_ / "Zarvellion.hs";
    const fs::path settings = folder_ / "Zarvellion.cfg";
    WriteBytes(table, "old table\r\n");
    WriteBytes(settings, "old settings\r\n");
    fs::permissions(settings, kReadOnly);
    ExpectFileError(
        [&] {
            // The check of every file comes before any write: neither file may change and the
            // folder must still hold exactly two entries.
            SaveFilesReplacing({{table, "new\r\n"}, {settings, "new\r\n"}});
        },
        ErrorNumber::PathFileAccessError, settings.string());
    EXPECT_EQ(ReadBytes(table), "old table\r\n");
    EXPECT_EQ(ReadBytes(settings), "old settings\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// 0664 is set on the old file, and the replacement must carry the same bits, not a default mode.
TEST_F(SaveFile, AReplacedFileKeepsItsPermissionBits) {
    const fs::path path = folder_ / "Zarvellion.cfg";
    WriteBytes(path, "old\r\n");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read;
    fs::permissions(path, shared);
    SaveFileReplacing(path, "new\r\n");
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(fs::status(path).permissions(), shared);
}

// MayReplace is true for a file that does not exist and for one the user may write; taking away
// owner_write makes it false.
TEST_F(SaveFile, MayReplaceAMissingFileOrOneThisUserMayWrite) {
    const fs::path missing = folder_ / "missing.cfg";
    const fs::path own = folder_ / "own.cfg";
    WriteBytes(own, "x");
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(MayReplace(missing));
    EXPECT_TRUE(MayReplace(own));
    fs::permissions(own, fs::perms::owner_read);
    EXPECT_FALSE(MayReplace(own));
}

// A folder at the target's name is refused, its contents stay whole, and no temporary is left
// beside it.
TEST_F(SaveFile, ATargetThatIsAFolderFailsAndStaysWhole) {
    const fs::path path = folder_ / "Zarvellion.cfg";
    fs::create_directory(path);
    WriteBytes(path / "inside", "kept");
    ExpectFileError([&] { SaveFileReplacing(path, "new\r\n"); }, ErrorNumber::PathFileAccessError,
                    path.string());
    EXPECT_EQ(ReadBytes(path / "inside"), "kept");
    EXPECT_FALSE(fs::exists(folder_ / "Zarvellion.cfg.tmp"));
}

// The folder is not created on the way, so the save fails and nothing appears at missing.
TEST_F(SaveFile, AMissingFolderIsPathFileAccessError) {
    const fs::path path = folder_ / "missing" / "Zarvellion.cfg";
    ExpectFileError([&] { SaveFileReplacing(path, "new\r\n"); }, ErrorNumber::PathFileAccessError,
                    path.string());
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

// A user in a group of the file's may write it, and the file it saves keeps that group: only
// the owner becomes the user's, as no user without privileges may give a file away.
TEST_F(SaveFile, AnUnprivilegedSaveKeepsTheFilesGroupWhenTheUserIsInIt) {
    // The folder is 0777 and the file 0664, so a member of the file's group may write it.
    const fs::path path = folder_ / "Zarvellion.hs";
    WriteBytes(path, "old\r\n");
    fs::permissions(folder_, kEveryone);
    fs::permissions(path, kReadOnly | fs::perms::owner_write | fs::perms::group_write);  // 0664
    gid_t group = 0;
    // As root the file gets group 65533 and nobody is given that group as a supplementary one.
    // Otherwise a group of this user other than the effective one is chosen, and the test skips if
    // none exists.
    if (::geteuid() == 0) {
        group = 65533;  // no group of nobody's own
        ASSERT_EQ(::chown(path.c_str(), 0, group), 0);
    } else {
        // getgroups(0, nullptr) gives the count, and the second call fills the vector and gives
        // the number actually stored.
        std::vector<gid_t> mine(static_cast<std::size_t>(::getgroups(0, nullptr)));
        mine.resize(
            static_cast<std::size_t>(::getgroups(static_cast<int>(mine.size()), mine.data())));
        const auto other =
            std::find_if(mine.begin(), mine.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == mine.end()) GTEST_SKIP() << "this user belongs to one group only";
        group = *other;
        ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
    }
    // The extra group is passed so that, under root, the child running as nobody belongs to it.
    EXPECT_EQ(ErrorAsUnprivilegedUser([&] { SaveFileReplacing(path, "new\r\n"); }, {group}), 0);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, group);
    // The owner is whoever saved it, nobody (65534) under root, while the group and the 0664 bits
    // stay as they were.
    EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? 65534u : ::geteuid()) << "the saving user's";
    EXPECT_EQ(info.st_mode & 0777, 0664u);
}

// A privileged process saving a player's file gives the new file back to its owner and group.
TEST_F(SaveFile, APrivilegedSaveGivesTheFileBackToItsOwnerAndGroup) {
    // Only root may give a file to another owner, so the test skips otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
    const fs::path path = folder_ / "Zarvellion.cfg";
    WriteBytes(path, "old\r\n");
    // The file belongs to nobody and group 65533 before root saves it, and must belong to them
    // again after.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65533), 0);
    SaveFileReplacing(path, "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65533u);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

// ---- Saving through symbolic links ------------------------------------------------------------

// The names in a folder, sorted, so that a temporary file left behind shows.
std::vector<std::string> Entries(const fs::path& folder) {
    // Sorted so that the expected lists can be compared as they are written and any left temporary
    // stands out.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The player's file is a link to a file in another folder: that file is replaced, in its own
// folder, keeping its permission bits, and the link stays as it was.
TEST_F(SaveFile, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
    // The link lies in folder_ and the file it leads to in elsewhere, so a temporary made in the
    // wrong folder would appear in one of the listings.
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "scores.hs";
    WriteBytes(target, "old\r\n");
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read;
    fs::permissions(target, shared);
    const fs::path link = folder_ / "Zarvellion.hs";
    fs::create_symlink(target, link);

    SaveFileReplacing(link, "new\r\n");

    // The save must not replace the link with a regular file: the link remains, with the same
    // target.
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_EQ(ReadBytes(target), "new\r\n");
    EXPECT_EQ(fs::status(target).permissions(), shared);
    EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"Zarvellion.hs", "elsewhere"}));
    // The replacement happened in the target's own folder, and nothing else is left there.
    EXPECT_EQ(Entries(elsewhere), std::vector<std::string>{"scores.hs"});
}

// A link to a link, each relative to its own folder: the file at the end of the chain is
// replaced; both links stay.
TEST_F(SaveFile, AChainOfRelativeLinksLeadsToTheFileReplaced) {
    fs::create_directories(folder_ / "links");
    fs::create_directories(folder_ / "data");
    const fs::path file = folder_ / "data" / "settings.cfg";
    WriteBytes(file, "old\r\n");
    fs::create_symlink("../data/settings.cfg", folder_ / "links" / "step.cfg");
    const fs::path link = folder_ / "Zarvellion.cfg";
    // A two-step chain: Zarvellion.cfg leads to links/step.cfg, which leads to
    // ../data/settings.cfg.
    fs::create_symlink("links/step.cfg", link);
    // Each relative target is joined to the folder of the link that holds it, without normalising:
    // folder_/links/step.cfg leads to folder_/links/../data/settings.cfg.
    EXPECT_EQ(SavedFileOf(link), folder_ / "links" / "../data/settings.cfg");

    // The list form with one file behaves like SaveFileReplacing.
    SaveFilesReplacing({{link, "new\r\n"}});

    EXPECT_EQ(ReadBytes(file), "new\r\n");
    EXPECT_EQ(fs::read_symlink(link), "links/step.cfg");
    EXPECT_EQ(fs::read_symlink(folder_ / "links" / "step.cfg"), "../data/settings.cfg");
    EXPECT_EQ(Entries(folder_ / "data"), std::vector<std::string>{"settings.cfg"});
    EXPECT_EQ(Entries(folder_ / "links"), std::vector<std::string>{"step.cfg"});
}

// A link that leads nowhere leads to the file the save creates, as a missing file is created.
TEST_F(SaveFile, ALinkThatLeadsNowhereLeadsToTheFileCreated) {
    fs::create_directories(folder_ / "data");
    const fs::path link = folder_ / "Zarvellion.hs";
    // The link's target, data/scores.hs, does not exist yet, although its folder does.
    fs::create_symlink("data/scores.hs", link);
    const fs::path missing = folder_ / "Zarvellion.cfg";

    // The dangling link and the missing settings are saved together; both files must be created.
    SaveFilesReplacing({{link, "table\r\n"}, {missing, "settings\r\n"}});

    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "data/scores.hs");
    EXPECT_EQ(ReadBytes(folder_ / "data" / "scores.hs"), "table\r\n");
    EXPECT_EQ(ReadBytes(missing), "settings\r\n");
    // A file created through a link gets the same permission bits as one created by name.
    EXPECT_EQ(fs::status(folder_ / "data" / "scores.hs").permissions(),
              fs::status(missing).permissions())
        << "created alike";
    EXPECT_EQ(Entries(folder_ / "data"), std::vector<std::string>{"scores.hs"});
}

// Links that cannot be saved through: nothing is written, no file is made, every link stays,
// and the error names the file the save would have replaced.
TEST_F(SaveFile, ALinkThatCannotBeSavedThroughWritesNothing) {
    // Three links that cannot be saved through: one to a read-only file, one into a missing
    // folder, and a loop of two links.
    fs::create_directories(folder_ / "data");
    WriteBytes(folder_ / "data" / "locked.hs", "old\r\n");
    fs::permissions(folder_ / "data" / "locked.hs", kReadOnly);
    fs::create_symlink("data/locked.hs", folder_ / "read_only.hs");
    fs::create_symlink("nowhere/scores.hs", folder_ / "into_no_folder.hs");
    fs::create_symlink("loop_b.hs", folder_ / "loop_a.hs");
    fs::create_symlink("loop_a.hs", folder_ / "loop_b.hs");
    WriteBytes(folder_ / "Zarvellion.cfg", "old settings\r\n");
    struct Case {
        const char* link;
        fs::path named;
    };
    // The error names the file the save would have replaced: the link's target for the first two,
    // and for the loop the link itself.
    for (const Case& c : {Case{"read_only.hs", folder_ / "data/locked.hs"},
                          Case{"into_no_folder.hs", folder_ / "nowhere/scores.hs"},
                          Case{"loop_a.hs", folder_ / "loop_a.hs"}}) {
        SCOPED_TRACE(c.link);
        const fs::path link = folder_ / c.link;
        const fs::path settings = folder_ / "Zarvellion.cfg";
        // Settings come second in each save, so a failure on the link must stop the save before
        // they are written.
        ExpectFileError(
            [&] {
                SaveFilesReplacing({{link, "new\r\n"}, {settings, "new\r\n"}});
            },
            ErrorNumber::PathFileAccessError, c.named.string());
        EXPECT_EQ(ReadBytes(settings), "old settings\r\n") << "the files after it are not written";
    }
    EXPECT_EQ(ReadBytes(folder_ / "data" / "locked.hs"), "old\r\n");
    EXPECT_EQ(Entries(folder_ / "data"), std::vector<std::string>{"locked.hs"});
    // No temporaries or new files appear in folder_, and every link stays with its target.
    EXPECT_EQ(Entries(folder_),
              (std::vector<std::string>{"Zarvellion.cfg", "data", "into_no_folder.hs", "loop_a.hs",
                                        "loop_b.hs", "read_only.hs"}));
    EXPECT_EQ(fs::read_symlink(folder_ / "loop_a.hs"), "loop_b.hs");
}

// Limits the size of files this process may write, so that a write fails half-way.
class FileSizeLimit {
public:
    // Lowers only the soft limit (rlim_cur) to bytes and keeps the old limits for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process, so the save sees an ordinary write error.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of the signal
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Restores the limit and the previous handler, in that order.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SaveFile, AWriteFailingHalfWayKeepsTheOldFileAndRemovesTheTemporary) {
    const fs::path path = folder_ / "Zarvellion.hs";
    const std::string old = "\"Ann\"\r\n120\r\n";
    WriteBytes(path, old);
    {
        // 16 bytes is below the 4096 to be written, so the temporary's write fails part way.
        FileSizeLimit limit(16);
        // The error names the target, not the temporary.
        ExpectFileError([&] { SaveFileReplacing(path, std::string(4096, 'x')); },
                        ErrorNumber::PathFileAccessError, path.string());
    }
    // Checked after the limit has gone out of scope: the old file is untouched and the
    // half-written temporary was removed.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(fs::exists(folder_ / "Zarvellion.hs.tmp"));
}

}  // namespace
}  // namespace zv::vb
