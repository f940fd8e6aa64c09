/*
 * Gives each ErrorNumber its standard description and builds the message of a RuntimeError from
 * the number, that description and an optional file name, such as "Run-time error '53': File not
 * found (Brick3.gif)".
 */
#include "platform/vb/runtime_error.h"

#include <locale>
#include <sstream>

namespace zv::vb {

std::string_view StandardDescription(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::InvalidProcedureCall:
            return "Invalid procedure call or argument";
        case ErrorNumber::Overflow:
            return "Overflow";
        case ErrorNumber::OutOfMemory:
            return "Out of memory";
        case ErrorNumber::SubscriptOutOfRange:
            return "Subscript out of range";
        case ErrorNumber::DivisionByZero:
            return "Division by zero";
        case ErrorNumber::TypeMismatch:
            return "Type mismatch";
        case ErrorNumber::OutOfStackSpace:
            return "Out of stack space";
        case ErrorNumber::FileNotFound:
            return "File not found";
        case ErrorNumber::InputPastEndOfFile:
            return "Input past end of file";
        case ErrorNumber::PermissionDenied:
            return "Permission denied";
        case ErrorNumber::PathFileAccessError:
            return "Path/File access error";
        case ErrorNumber::ControlArrayElementMissing:
            return "Control array element doesn't exist";
        case ErrorNumber::InvalidPicture:
            return "Invalid picture";
    }
    // Every enumerator returns above, so only a number cast from some other int reaches this
    // generic text.
    return "Application-defined or object-defined error";
}

namespace {
std::string Message(ErrorNumber number, const std::string& file) {
    std::ostringstream text;
    // The classic locale keeps the error number's digits free of any grouping the global locale
    // would add.
    text.imbue(std::locale::classic());
    text << "Run-time error '" << static_cast<int>(number) << "': " << StandardDescription(number);
    // An empty file leaves the message without the parenthesised part.
    if (!file.empty()) text << " (" << file << ")";
    return text.str();
}
}  // namespace

// The base is built before the members, so Message reads file before it is moved into file_.
RuntimeError::RuntimeError(ErrorNumber number, std::string file)
    : std::runtime_error(Message(number, file)), number_(number), file_(std::move(file)) {}

}  // namespace zv::vb
