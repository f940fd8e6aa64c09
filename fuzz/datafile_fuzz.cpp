// Feeds arbitrary bytes to the data-file reader as the text of a file, and checks what must hold
// for any file: reads end, errors are only the reader's own and name the file, and whatever
// values were read survive a write and a second read unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/datafile.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"

namespace {

using zv::vb::ErrorNumber;
using zv::vb::Reader;
using zv::vb::RuntimeError;
using zv::vb::Variant;
using zv::vb::Writer;

constexpr std::string_view kFileName = "fuzz.cfg";
constexpr int kReadKinds = 6;
// The largest number whose 15-digit text still reads back: above it the text rounds up past the
// largest double and reading it is an overflow.
constexpr double kLargestWritable = 1.79769313486231e308;

void Check(bool ok) {
    if (!ok) std::abort();
}

void ReadOne(Reader& reader, int kind) {
    switch (kind) {
        case 0:
            reader.ReadVariant();
            break;
        case 1:
            reader.ReadText();
            break;
        case 2:
            reader.ReadNumber();
            break;
        case 3:
            reader.ReadInteger();
            break;
        case 4:
            reader.ReadLong();
            break;
        default:
            reader.ReadBoolean();
            break;
    }
}

// Reads every value, the i-th one as read kind (start + i) % kReadKinds, until the file runs out.
void ReadMixed(const std::string& content, int start) {
    Reader reader(content, std::string(kFileName));
    // Every read consumes at least one character, so the file runs out within this many reads.
    const std::size_t maxReads = content.size() + 1;
    for (std::size_t i = 0; i <= maxReads; ++i) {
        try {
            ReadOne(reader, static_cast<int>((static_cast<std::size_t>(start) + i) % kReadKinds));
        } catch (const RuntimeError& error) {
            Check(error.File() == kFileName);
            ErrorNumber number = error.Number();
            Check(number == ErrorNumber::Overflow || number == ErrorNumber::TypeMismatch ||
                  number == ErrorNumber::InputPastEndOfFile);
            if (number == ErrorNumber::InputPastEndOfFile) return;
        }
    }
    Check(false);  // the reader never ran out
}

std::vector<Variant> ReadAllVariants(const std::string& content) {
    Reader reader(content, std::string(kFileName));
    std::vector<Variant> values;
    for (;;) {
        try {
            values.push_back(reader.ReadVariant());
        } catch (const RuntimeError& error) {
            if (error.Number() == ErrorNumber::InputPastEndOfFile) return values;
            Check(error.Number() == ErrorNumber::Overflow);
        }
    }
}

std::string WriteAll(const std::vector<Variant>& values) {
    Writer writer;
    for (const Variant& value : values) writer.Write(value);
    return writer.Text();
}

bool Writable(const Variant& value) {
    return !value.IsNumber() || std::fabs(value.ToNumber()) <= kLargestWritable;
}

// What a value reads back as once written: Empty as an empty text; everything else keeps its
// kind (numbers may lose digits beyond the fifteenth, checked through the bytes instead).
bool SameAfterRoundTrip(const Variant& written, const Variant& read) {
    if (written.IsEmpty()) return read == Variant("");
    if (written.GetKind() != read.GetKind()) return false;
    if (!written.IsText()) return written.IsNumber() || written == read;
    std::string expected = written.ToText();
    for (char& c : expected) c = c == '"' ? '\'' : c;
    return read.ToText() == expected;
}

void CheckRoundTrip(const std::string& content) {
    std::vector<Variant> values = ReadAllVariants(content);
    std::erase_if(values, [](const Variant& value) { return !Writable(value); });
    const std::string text = WriteAll(values);
    const std::vector<Variant> again = ReadAllVariants(text);
    Check(again.size() == values.size());
    for (std::size_t i = 0; i < values.size(); ++i) Check(SameAfterRoundTrip(values[i], again[i]));
    Check(WriteAll(again) == text);
}

void CheckConversions(const std::string& content) {
    const Variant value(content);
    try {
        const double number = value.ToNumber();
        Check(value.ToBoolean() == (number != 0.0));
    } catch (const RuntimeError& error) {
        Check(error.Number() == ErrorNumber::Overflow ||
              error.Number() == ErrorNumber::TypeMismatch);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    // The length picks which kind the first value is read as, so mutations that grow or shrink
    // a file read each of its values as every kind in turn.
    ReadMixed(content, static_cast<int>(size % kReadKinds));
    CheckRoundTrip(content);
    CheckConversions(content);
    return 0;
}
