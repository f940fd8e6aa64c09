#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace zv {

/// @brief The title of the fatal-error message box.
inline constexpr std::string_view kProgramTitle = "Zarvellion";
/// @brief What starts the program's line on stderr.
inline constexpr std::string_view kProgramName = "zarvellion";
/// @brief The exit code of a program ended by an error.
inline constexpr int kFatalErrorExitCode = 1;

/// @brief The fatal-error message box's text. A run-time error gives its number, its standard
/// description and the file involved, if any, on lines of their own:
/// "Run-time error '53':\n\nFile not found\n\n/path/Zarvellion.cfg". Any other exception gives
/// its what() text.
std::string FatalErrorMessage(const std::exception& error);

/// @brief The same on one line, as printed to stderr:
/// "zarvellion: Run-time error '53': File not found (/path/Zarvellion.cfg)".
std::string FatalErrorLine(const std::exception& error);

/// @brief Runs a program: gets the start-up form from startup (making it may already read
/// files and fail), runs app.Run on it and returns End's exit code.
///
/// An error that nothing handled, raised anywhere (while the start-up form is made or loaded,
/// or in any handler at any depth of nested event pumping), ends the program: its one line goes
/// to stderr, the message box titled kProgramTitle shows it through the backend, and the result
/// is kFatalErrorExitCode. No further handler runs, so nothing is saved. A vb::RuntimeError is
/// described by its number, description and file; any other std::exception by its what() text;
/// anything else thrown as an unexpected error.
int RunProgram(forms::Application& app, const std::function<forms::Form&()>& startup);

}  // namespace zv
