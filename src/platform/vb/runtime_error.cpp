#include "platform/vb/runtime_error.h"

namespace zv::vb {

std::string_view StandardDescription(ErrorNumber number) {
    switch (number) {
        case ErrorNumber::Overflow: return "Overflow";
        case ErrorNumber::SubscriptOutOfRange: return "Subscript out of range";
        case ErrorNumber::DivisionByZero: return "Division by zero";
        case ErrorNumber::TypeMismatch: return "Type mismatch";
        case ErrorNumber::FileNotFound: return "File not found";
        case ErrorNumber::InputPastEndOfFile: return "Input past end of file";
        case ErrorNumber::PermissionDenied: return "Permission denied";
        case ErrorNumber::PathFileAccessError: return "Path/File access error";
        case ErrorNumber::ControlArrayElementMissing: return "Control array element doesn't exist";
        case ErrorNumber::InvalidPicture: return "Invalid picture";
    }
    return "Application-defined or object-defined error";
}

namespace {
std::string Message(ErrorNumber number, const std::string& file) {
    std::string text = "Run-time error '";
    text.append(std::to_string(static_cast<int>(number))).append("': ");
    text.append(StandardDescription(number));
    if (!file.empty()) text.append(" (").append(file).append(")");
    return text;
}
}  // namespace

RuntimeError::RuntimeError(ErrorNumber number, std::string file)
    : std::runtime_error(Message(number, file)), number_(number), file_(std::move(file)) {}

}  // namespace zv::vb
