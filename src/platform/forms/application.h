#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/forms/dirty_rects.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

class Control;
class Form;

/// @brief Thrown by Application::End to leave every handler at once; main returns its code.
struct EndProgram {
    int exitCode = 0;
};

/// @brief The forms toolkit's run time: the forms in z-order, the active form and the focus,
/// event dispatch, waiting, and the composed logical screen.
///
/// One thread. Every handler of every form runs inside DoEvents, WaitUntil or Run, one at a
/// time; a handler may itself pump events (a play loop inside a click), and handlers run inside
/// that pumping in turn.
class Application {
public:
    explicit Application(backend::Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    backend::Backend& GetBackend() const { return backend_; }
    Clock& GetClock() const { return backend_.GetClock(); }
    /// The clock's millisecond reading (the original's timeGetTime).
    std::uint32_t Now() const { return backend_.GetClock().NowMs(); }

    int ScreenWidthPixels() const { return backend_.ScreenWidth(); }
    int ScreenHeightPixels() const { return backend_.ScreenHeight(); }
    /// The screen's size in twips (15 twips per pixel).
    double ScreenWidthTwips() const;
    double ScreenHeightTwips() const;

    /// Loads startup (its Form_Load runs), shows it, then dispatches events until End.
    /// @return End's exit code.
    int Run(Form& startup);

    /// Dispatches every pending event, each handler running to its end, then shows the screen
    /// if anything changed (the original's DoEvents).
    void DoEvents();
    /// Dispatches events as they come until the clock reaches deadlineMs, sleeping in between.
    void WaitUntil(std::uint32_t deadlineMs);
    /// Sleeps until at least one event has come, then dispatches it and every pending one.
    void WaitForEvents();

    /// Ends the program at once, from any depth of nested handlers (throws EndProgram).
    [[noreturn]] void End(int exitCode = 0);
    /// What a close request does before the program ends with status 0: the user closed the
    /// window (its close box, Alt+F4) or the process was asked to end. It runs inside the event
    /// pumping at whatever depth the request arrives; an error it raises ends the program as
    /// any error does. Without one, a close request simply ends the program.
    void SetCloseRequestHandler(std::function<void()> handler) {
        closeRequest_ = std::move(handler);
    }

    /// The active form, or nullptr when no form is visible.
    Form* ActiveForm() const { return active_; }
    /// Moves the focus as the keystrokes "{Tab}" and "+{Tab}" would in the active form.
    void SendKeys(std::string_view keys);
    /// Whether the event whose handlers run now is a key's auto-repeat: the KeyDown that a key
    /// held down sends again and again after its press. A handler that acts once per press
    /// tells the two apart by it; the key handlers' arguments are the same for both.
    bool KeyRepeating() const { return keyRepeating_; }

    /// Notes that the whole screen changed; the next pumping composes and presents it.
    void Invalidate() { dirty_.AddAll(); }
    /// Notes that the part r of the screen (in screen pixels) changed; the next pumping
    /// composes and presents that part again.
    void Invalidate(const gdi::Rect& r) { dirty_.Add(r); }
    /// Composes and presents what changed now (a control's or form's Refresh).
    void Refresh();
    /// With the check on, every composition of the changed parts is compared with a
    /// composition of the whole screen, and a difference throws std::logic_error naming the
    /// first pixel: a change that was not noted shows at once. On when the environment
    /// variable ZV_CHECK_COMPOSITION is 1 (the test suite sets it); for tests, not for play.
    void SetCompositionCheck(bool on) { checkComposition_ = on; }
    /// The last composed logical screen.
    gdi::Surface Screen() const { return screen_; }

    // Called by Form and Control.
    void FormShown(Form& form);
    void FormHidden(Form& form);
    void FormDestroyed(Form& form);
    void ControlDestroyed(Control& control);
    void Activate(Form& form);
    /// The active form stops being active; its focused control loses the focus.
    void Deactivate();

private:
    void Dispatch(const backend::Event& event);
    [[noreturn]] void OnCloseRequest();
    void OnMouseMove(const backend::MouseMove& e);
    void OnMouseDown(const backend::MouseDown& e);
    void OnMouseUp(const backend::MouseUp& e);
    void OnMouseWheel(const backend::MouseWheel& e);
    void OnKeyDown(const backend::KeyDown& e);
    void OnKeyUp(const backend::KeyUp& e);
    void OnText(const backend::TextInput& e);
    void PresentIfDirty();
    // The surface to compose into now; a new one is composed whole.
    gdi::Surface ComposeTarget();
    void Compose();
    // Paints every form, back to front, over the part area of target (in screen pixels).
    void PaintForms(gdi::Surface target, const gdi::Rect& area) const;
    void CheckComposition();
    void UpdateCursor(Control* over);
    Form* FormAt(int x, int y) const;

    backend::Backend& backend_;
    std::vector<Form*> zOrder_;  // visible forms, back to front
    Form* active_ = nullptr;
    Control* capture_ = nullptr;  // receives the mouse while a button is held
    int captureButtons_ = 0;
    Control* pressed_ = nullptr;      // where the left button went down, for Click
    Control* lastPressed_ = nullptr;  // the last left press, for double clicks
    const backend::CursorImage* cursor_ = nullptr;
    // Where the screen is composed: the display's own pixels when the backend offers them,
    // otherwise a picture of the application's own.
    gdi::Surface screen_;
    gdi::OwnedSurface ownScreen_;
    DirtyRects dirty_;
    bool checkComposition_ = false;
    // The keyboard as the last key event left it, for the text that follows a KeyDown: its
    // shift state, and whether that text may still fire an access key (Typed), was used up by
    // the KeyDown firing one (Swallowed), or belongs to a key the form's preview swallowed.
    enum class KeyText { Typed, Swallowed, NoAccessKey };
    int keyShift_ = 0;
    KeyText keyText_ = KeyText::Typed;
    bool keyRepeating_ = false;
    std::function<void()> closeRequest_;
};

}  // namespace zv::forms
