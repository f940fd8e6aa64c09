#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zv::vb {

/// @brief The run time's error numbers that the game can meet.
enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStackSpace = 28,
    FileNotFound = 53,
    InputPastEndOfFile = 62,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    ControlArrayElementMissing = 340,
    InvalidPicture = 481,
};

/// @brief The standard description of an error number ("Overflow", "File not found", ...).
std::string_view StandardDescription(ErrorNumber number);

/// @brief An error that no code handles: it ends the program after a message naming it.
///
/// Carries the error number, its standard description and, where a file is involved, the
/// file's name.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(ErrorNumber number, std::string file = {});

    ErrorNumber Number() const { return number_; }
    int Code() const { return static_cast<int>(number_); }
    std::string_view Description() const { return StandardDescription(number_); }
    /// The file involved, or empty.
    const std::string& File() const { return file_; }

private:
    ErrorNumber number_;
    std::string file_;
};

}  // namespace zv::vb
