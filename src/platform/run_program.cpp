/*
 * Turns an exception that escaped the program into its last output: one line on stderr, a message
 * box and the fatal exit code. Both texts are built from the same parts, and dynamic_cast sets
 * run-time errors apart from other exceptions.
 */
#include "platform/run_program.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/vb/runtime_error.h"

namespace zv {

namespace {

std::string Heading(const vb::RuntimeError& error) {
    return "Run-time error '" + std::to_string(error.Code()) + "':";
}

// stderr is written and flushed before the message box is tried, so the error is on record even
// where the backend throws.
void EndWithMessage(forms::Application& app, const std::exception& error) {
    const std::string line = FatalErrorLine(error) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    try {
        app.GetBackend().ShowMessage(kProgramTitle, FatalErrorMessage(error));
    } catch (const std::exception&) {
        // No message box could be shown (no display left); stderr has told it already.
    }
}

}  // namespace

std::string FatalErrorMessage(const std::exception& error) {
    const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&error);
    if (runtime == nullptr) return error.what();
    std::string text = Heading(*runtime) + "\n\n" + std::string(runtime->Description());
    if (!runtime->File().empty()) text += "\n\n" + runtime->File();
    return text;
}

std::string FatalErrorLine(const std::exception& error) {
    std::string text(kProgramName);
    text += ": ";
    if (const auto* runtime = dynamic_cast<const vb::RuntimeError*>(&error)) {
        text += Heading(*runtime) + " " + std::string(runtime->Description());
        if (!runtime->File().empty()) text += " (" + runtime->File() + ")";
    } else {
        text += error.what();
    }
    // One line, whatever the text held.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

int RunProgram(forms::Application& app, const std::function<forms::Form&()>& startup) {
    try {
        // startup() runs inside the try, so a failure while the start-up form is made ends the
        // program the same way as one during Run.
        return app.Run(startup());
    } catch (const forms::EndProgram& end) {
        return end.exitCode;  // End while the start-up form was being made
    } catch (const std::exception& error) {
        EndWithMessage(app, error);
    } catch (...) {
        // A thrown value that is no std::exception has no text of its own, so a fixed one is
        // reported.
        EndWithMessage(app, std::runtime_error("An unexpected error ended the program."));
    }
    return kFatalErrorExitCode;
}

}  // namespace zv
