/*
 * Checks how RunProgram ends a program: an error, End or a closed window becomes an exit code, and
 * a message box and a stderr line appear only for errors. Each test scripts the headless backend's
 * idle time, clicks or quit first. The test then runs the program with stderr captured and checks
 * the code, the recorded boxes, the screen presents and the captured text. The last test checks
 * FatalErrorMessage and FatalErrorLine directly: the box splits number, description and file into
 * paragraphs, while the stderr line joins them on one line.
 */
#include "platform/run_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

using backend::HeadlessBackend;
using vb::ErrorNumber;
using vb::RuntimeError;

constexpr const char* kConfigFile = "/data/Zarvellion.cfg";
constexpr const char* kMissingFileBox =
    "Run-time error '53':\n\nFile not found\n\n/data/Zarvellion.cfg";
constexpr const char* kMissingFileLine =
    "zarvellion: Run-time error '53': File not found (/data/Zarvellion.cfg)\n";

// A clickable area; its form places it.
class ClickArea : public forms::Control {
public:
    explicit ClickArea(forms::Form& form) : Control(form) {}
    void Paint(gdi::Surface, gdi::Point) override {}
    // Clicks go to onClick, which a test can replace after construction; the default does nothing.
    void HandleClick() override { onClick(); }
    std::function<void()> onClick = [] {};
};

// A start-up form whose load, activation and click handlers the test chooses.
class StartForm : public forms::Form {
public:
    explicit StartForm(forms::Application& app) : Form(app), area(*this) {
        SetWindowState(forms::WindowState::Maximized);
        SetScaleMode(forms::ScaleMode::Pixel);
        // The form is maximized in pixel scale, so this 100 by 100 area covers the scripted clicks
        // at 50,50.
        area.Move(0, 0, 100, 100);
    }
    void Form_Load() override { onLoad(); }
    void Form_Activate() override { onActivate(); }

    ClickArea area;
    std::function<void()> onLoad = [] {};
    std::function<void()> onActivate = [] {};
};

class RunProgramTest : public testing::Test {
protected:
    // Runs the program on form with stderr captured; returns its exit code.
    int Run(const std::function<forms::Form&()>& startup) {
        // Capture starts before RunProgram so the fatal line it writes is collected;
        // GetCapturedStderr ends the capture.
        testing::internal::CaptureStderr();
        const int code = RunProgram(app, startup);
        errText = testing::internal::GetCapturedStderr();
        return code;
    }
    int Run() {
        return Run([this]() -> forms::Form& { return form; });
    }

    // Each click on the area goes one event loop deeper; the click at depth `depth` calls act.
    // A loop pumps events until an exception leaves it, or gives up after a while.
    void NestClicks(int depth, const std::function<void()>& act) {
        // The lambda is stored on the form and runs later inside Run, so it copies depth and act.
        // Each call waits 1000 times 10, pumping events. The next scripted click therefore runs
        // inside this handler, one loop deeper. With depth 3: click 1 waits, click 2 runs within
        // it, and click 3 calls act.
        form.area.onClick = [this, depth, act] {
            ++clicks;
            if (clicks == depth) act();
            for (int i = 0; i < 1000; ++i) app.WaitUntil(app.Now() + 10);
        };
        // The one extra click is left unconsumed if act ends the run, so ScriptDone stays false.
        for (int i = 0; i < depth + 1; ++i) {  // one more than it takes
            headless.Idle(100);
            headless.Click(50, 50);
        }
    }

    void ExpectEndedByMissingFile(int code) {
        EXPECT_EQ(code, kFatalErrorExitCode);
        ASSERT_EQ(headless.Messages().size(), 1u);
        EXPECT_EQ(headless.Messages()[0].title, "Zarvellion");
        EXPECT_EQ(headless.Messages()[0].text, kMissingFileBox);
        EXPECT_EQ(errText, kMissingFileLine);
    }

    // Members initialise in declaration order, so headless exists before app takes it and app
    // before form.
    HeadlessBackend headless{640, 480};
    forms::Application app{headless};
    StartForm form{app};
    std::string errText;
    int clicks = 0;
};

RuntimeError MissingConfig() {
    return RuntimeError(ErrorNumber::FileNotFound, kConfigFile);
}

TEST_F(RunProgramTest, ErrorWhileMakingTheStartupFormEndsTheProgram) {
    bool shown = false;
    form.onActivate = [&] { shown = true; };
    // The startup callback throws before yielding a form, so activation must never run.
    ExpectEndedByMissingFile(Run([]() -> forms::Form& { throw MissingConfig(); }));
    EXPECT_FALSE(shown);
}

TEST_F(RunProgramTest, ErrorInFormLoadEndsTheProgramBeforeAnyScreen) {
    form.onLoad = [] { throw MissingConfig(); };
    ExpectEndedByMissingFile(Run());
    // A Load failure must end the run before the backend presents anything.
    EXPECT_EQ(headless.PresentCount(), 0) << "no screen was shown";
}

TEST_F(RunProgramTest, ErrorInFormActivateEndsTheProgram) {
    form.onActivate = [] { throw MissingConfig(); };
    ExpectEndedByMissingFile(Run());
}

TEST_F(RunProgramTest, ErrorDeepInNestedEventLoopsEndsTheProgram) {
    NestClicks(3, [] { throw MissingConfig(); });
    ExpectEndedByMissingFile(Run());
    // The throw at click 3 unwinds all three nested loops, so the fourth scripted click is never
    // handled.
    EXPECT_EQ(clicks, 3) << "no handler runs after the error";
    EXPECT_FALSE(headless.ScriptDone());
}

TEST_F(RunProgramTest, OtherExceptionsEndTheProgramWithTheirText) {
    form.onLoad = [] { throw std::runtime_error("out of memory for pictures"); };
    EXPECT_EQ(Run(), kFatalErrorExitCode);
    ASSERT_EQ(headless.Messages().size(), 1u);
    EXPECT_EQ(headless.Messages()[0].title, "Zarvellion");
    EXPECT_EQ(headless.Messages()[0].text, "out of memory for pictures");
    EXPECT_EQ(errText, "zarvellion: out of memory for pictures\n");
}

TEST_F(RunProgramTest, SomethingThatIsNoExceptionStillEndsTheProgramWithAMessage) {
    // A thrown int is no std::exception, yet it still gives one box and the fatal exit code.
    form.onLoad = [] { throw 42; };
    EXPECT_EQ(Run(), kFatalErrorExitCode);
    EXPECT_EQ(headless.Messages().size(), 1u);
    // rfind at position 0 checks only the prefix; the text after it is not fixed for a
    // non-exception.
    EXPECT_EQ(errText.rfind("zarvellion: ", 0), 0u) << errText;
}

class RunProgramEndTest : public RunProgramTest, public testing::WithParamInterface<int> {};

TEST_P(RunProgramEndTest, EndFromANestedHandlerReturnsItsCodeWithoutAMessage) {
    // End ends the run from two loops deep. Its code, 0 or 3, becomes the exit code with no box
    // and no stderr text.
    NestClicks(2, [this] { app.End(GetParam()); });
    EXPECT_EQ(Run(), GetParam());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(headless.Messages().empty());
    EXPECT_EQ(errText, "");
}

INSTANTIATE_TEST_SUITE_P(Codes, RunProgramEndTest, testing::Values(0, 3),
                         [](const auto& p) { return "Code" + std::to_string(p.param); });

TEST_F(RunProgramTest, EndWhileMakingTheStartupFormReturnsItsCode) {
    // End leaves the startup callback before a form exists; the run still returns 0 with no box.
    EXPECT_EQ(Run([this]() -> forms::Form& { app.End(0); }), 0);
    EXPECT_TRUE(headless.Messages().empty());
}

TEST_F(RunProgramTest, ClosingTheWindowEndsNormally) {
    headless.Idle(100);
    // The quit comes after 100 of idle time; closing the window is a normal end with code 0.
    headless.Quit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless.Messages().empty());
    EXPECT_EQ(errText, "");
}

struct ErrorTextCase {
    const char* name;
    std::function<void()> raise;
    std::string box;
    std::string line;
};

TEST(FatalErrorTextTest, NamesNumberDescriptionAndFile) {
    // The cases cover an error with a file, one without a file (no third paragraph, no
    // parentheses) and a plain exception. In that last case the newline stays in the box but
    // becomes a space in the line.
    const ErrorTextCase cases[] = {
        {"file not found", [] { throw MissingConfig(); }, kMissingFileBox,
         "zarvellion: Run-time error '53': File not found (/data/Zarvellion.cfg)"},
        {"no file involved", [] { throw RuntimeError(ErrorNumber::Overflow); },
         "Run-time error '6':\n\nOverflow", "zarvellion: Run-time error '6': Overflow"},
        {"invalid picture",
         [] { throw RuntimeError(ErrorNumber::InvalidPicture, "/g/Brick3.gif"); },
         "Run-time error '481':\n\nInvalid picture\n\n/g/Brick3.gif",
         "zarvellion: Run-time error '481': Invalid picture (/g/Brick3.gif)"},
        {"other exception, two lines", [] { throw std::logic_error("first line\nsecond line"); },
         "first line\nsecond line", "zarvellion: first line second line"},
    };
    for (const ErrorTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            // Reached only if raise returned, since each case must throw.
            FAIL() << "nothing thrown";
        } catch (const std::exception& e) {
            EXPECT_EQ(FatalErrorMessage(e), c.box);
            EXPECT_EQ(FatalErrorLine(e), c.line);
        }
    }
}

}  // namespace
}  // namespace zv
