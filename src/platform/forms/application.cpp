#include "platform/forms/application.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backend/key_codes.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/gdi/font.h"

namespace zv::forms {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 does not deduce an aggregate's template arguments from its initialisers.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

using backend::kKeyBackspace;
using backend::kKeyEnter;
using backend::kKeyEscape;
using backend::kKeyTab;

// The keys whose KeyDown looks for an access key: letters and digits, named by their code even
// when the key types no text (Alt+letter types none on some machines).
bool IsAccessKeyCode(int keyCode) {
    return (keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9');
}

// The typed characters that look for an access key: every printable one but Space, which
// presses the focused button.
bool IsAccessKeyCharacter(char32_t c) {
    return c > U' ' && !(c >= U'\u007F' && c <= U'\u009F');
}

// Without Alt, an access key acts only when the focus does not take the character as text.
bool AccessKeysActive(const Control* focus, int shift) {
    return (shift & backend::kAltMask) != 0 || focus == nullptr || !focus->TakesText();
}

// The first control of form that has key (in lower case) as its access key and can take the
// focus, or nullptr.
Control* AccessKeyOwner(const Form& form, char32_t key) {
    for (Control* control : form.Controls()) {
        if (control->AccessKey() == key && control->Focusable()) return control;
    }
    return nullptr;
}

}  // namespace

Application::Application(backend::Backend& backend)
    : backend_(backend), dirty_({0, 0, backend.ScreenWidth(), backend.ScreenHeight()}) {
    const char* check = std::getenv("ZV_CHECK_COMPOSITION");
    checkComposition_ = check != nullptr && std::string_view(check) == "1";
}

Application::~Application() = default;

double Application::ScreenWidthTwips() const {
    return ScreenWidthPixels() * double{kTwipsPerPixel};
}
double Application::ScreenHeightTwips() const {
    return ScreenHeightPixels() * double{kTwipsPerPixel};
}

int Application::Run(Form& startup) {
    try {
        startup.Show();
        for (;;) WaitForEvents();
    } catch (const EndProgram& end) {
        return end.exitCode;
    }
}

void Application::DoEvents() {
    while (std::optional<backend::Event> event = backend_.PollEvent()) Dispatch(*event);
    PresentIfDirty();
}

void Application::WaitUntil(std::uint32_t deadlineMs) {
    PresentIfDirty();
    while (ElapsedMs(Now(), deadlineMs) < 0) {
        std::optional<backend::Event> event = backend_.WaitEvent(deadlineMs);
        if (!event) break;
        Dispatch(*event);
        DoEvents();
    }
}

void Application::WaitForEvents() {
    PresentIfDirty();
    if (std::optional<backend::Event> event = backend_.WaitEvent(std::nullopt)) Dispatch(*event);
    DoEvents();
}

void Application::End(int exitCode) {
    throw EndProgram{exitCode};
}

void Application::OnCloseRequest() {
    // Taken out first: a second request arriving while the first one's handler pumps events
    // ends the program without running it again.
    if (const std::function<void()> handler = std::exchange(closeRequest_, nullptr)) handler();
    End(0);
}

void Application::SendKeys(std::string_view keys) {
    if (active_ == nullptr) return;
    if (keys == "{Tab}") active_->TabToNext(false);
    if (keys == "+{Tab}") active_->TabToNext(true);
}

void Application::Refresh() {
    if (dirty_.Empty()) return;
    screen_ = ComposeTarget();
    Compose();
    if (checkComposition_) CheckComposition();
    backend_.Present(screen_, dirty_.Rects());
    dirty_.Clear();
}

gdi::Surface Application::ComposeTarget() {
    const int width = backend_.ScreenWidth();
    const int height = backend_.ScreenHeight();
    gdi::Surface target = backend_.DirectScreen().pixels;
    if (target.Width() != width || target.Height() != height) {
        if (ownScreen_.Width() != width || ownScreen_.Height() != height) {
            ownScreen_.Resize(width, height);
        }
        target = ownScreen_.View();
    }
    // Pixels composed elsewhere before (or never) hold nothing of the screen yet.
    if (target.Data() != screen_.Data()) dirty_.AddAll();
    return target;
}

void Application::PresentIfDirty() {
    if (!dirty_.Empty()) Refresh();
}

// Only the parts that changed are painted again, each clipped to its rectangle.
void Application::Compose() {
    for (const gdi::Rect& r : dirty_.Rects()) PaintForms(screen_, r);
}

void Application::PaintForms(gdi::Surface target, const gdi::Rect& area) const {
    // A form paints the whole of its rectangle, so the forms below the topmost one that
    // covers the area do not show there.
    auto first = zOrder_.begin();
    for (auto it = zOrder_.begin(); it != zOrder_.end(); ++it) {
        if ((*it)->ScreenRect().Intersect(area) == area) first = it;
    }
    const bool covered = first != zOrder_.end() && (*first)->ScreenRect().Intersect(area) == area;
    if (!covered) target.Subregion(area).Fill(gdi::kBlack);
    for (auto it = first; it != zOrder_.end(); ++it) (*it)->Paint(target, area);
}

void Application::CheckComposition() {
    gdi::OwnedSurface whole(screen_.Width(), screen_.Height());
    PaintForms(whole.View(), whole.View().Bounds());
    for (int y = 0; y < whole.Height(); ++y) {
        for (int x = 0; x < whole.Width(); ++x) {
            if (whole.At(x, y) == screen_.At(x, y)) continue;
            throw std::logic_error("the screen differs from its whole composition at (" +
                                   std::to_string(x) + ", " + std::to_string(y) +
                                   "): a change was not noted");
        }
    }
}

void Application::FormShown(Form& form) {
    std::erase(zOrder_, &form);
    zOrder_.push_back(&form);
    Invalidate(form.ScreenRect());
    if (active_ != &form) Activate(form);
}

void Application::FormHidden(Form& form) {
    std::erase(zOrder_, &form);
    Invalidate(form.ScreenRect());
    if (capture_ != nullptr && &capture_->Parent() == &form) capture_ = nullptr;
    if (active_ != &form) return;
    Deactivate();
    if (!zOrder_.empty()) Activate(*zOrder_.back());
}

void Application::Deactivate() {
    Form* previous = std::exchange(active_, nullptr);
    if (previous == nullptr) return;
    // The keyboard focus leaves with the form; its control gets it back when the form returns.
    if (Control* focused = previous->FocusedControl()) focused->HandleLostFocus();
}

void Application::FormDestroyed(Form& form) {
    if (std::erase(zOrder_, &form) > 0) Invalidate(form.ScreenRect());
    if (active_ == &form) active_ = nullptr;
    if (capture_ != nullptr && &capture_->Parent() == &form) capture_ = nullptr;
    if (pressed_ != nullptr && &pressed_->Parent() == &form) pressed_ = nullptr;
    if (lastPressed_ != nullptr && &lastPressed_->Parent() == &form) lastPressed_ = nullptr;
}

void Application::ControlDestroyed(Control& control) {
    if (capture_ == &control) capture_ = nullptr;
    if (pressed_ == &control) pressed_ = nullptr;
    if (lastPressed_ == &control) lastPressed_ = nullptr;
}

void Application::Activate(Form& form) {
    if (active_ != &form) Deactivate();
    active_ = &form;
    form.Form_Activate();
    // The activation handler may have shown another form; only the active one takes the focus.
    if (active_ != &form) return;
    if (Control* focused = form.FocusedControl()) {
        focused->HandleGotFocus();
    } else {
        form.TabToNext(false);
    }
}

Form* Application::FormAt(int x, int y) const {
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
        if ((*it)->ScreenRect().Contains(x, y)) return *it;
    }
    return nullptr;
}

void Application::Dispatch(const backend::Event& event) {
    // Set for the event's handlers, and for them alone: a handler may pump further events,
    // which set it for their own.
    struct RepeatScope {
        bool& flag;
        bool saved;
        ~RepeatScope() { flag = saved; }
    };
    const auto* key = std::get_if<backend::KeyDown>(&event);
    const RepeatScope scope{keyRepeating_,
                            std::exchange(keyRepeating_, key != nullptr && key->repeat)};
    std::visit(Overloaded{
                   [this](const backend::MouseMove& e) { OnMouseMove(e); },
                   [this](const backend::MouseDown& e) { OnMouseDown(e); },
                   [this](const backend::MouseUp& e) { OnMouseUp(e); },
                   [this](const backend::MouseWheel& e) { OnMouseWheel(e); },
                   [this](const backend::KeyDown& e) { OnKeyDown(e); },
                   [this](const backend::KeyUp& e) { OnKeyUp(e); },
                   [this](const backend::TextInput& e) { OnText(e); },
                   [this](const backend::Quit&) { OnCloseRequest(); },
                   [this](const backend::EndOfInput&) { End(0); },
                   [this](const backend::ScreenLost&) { Invalidate(); },
               },
               event);
}

namespace {

// The control of form under the screen pixel `at`, or nullptr.
Control* ControlUnder(Form* form, gdi::Point at) {
    if (form == nullptr) return nullptr;
    const gdi::Rect r = form->ScreenRect();
    return form->ControlAt(at.x - r.left, at.y - r.top);
}

// Mouse arguments for control with the pointer on the screen pixel `at`: the position relative
// to the control's top-left corner, in pixels.
MouseArgs ArgsFor(const Control& control, gdi::Point at, int button, int shift) {
    const gdi::Rect form = control.Parent().ScreenRect();
    const gdi::Rect bounds = control.PixelBounds();
    return {button, shift, double(at.x - form.left - bounds.left),
            double(at.y - form.top - bounds.top)};
}

}  // namespace

void Application::UpdateCursor(Control* over) {
    const backend::CursorImage* wanted = over != nullptr ? over->MouseIcon().get() : nullptr;
    if (wanted == cursor_) return;
    cursor_ = wanted;
    backend_.SetCursor(wanted);
}

void Application::OnMouseMove(const backend::MouseMove& e) {
    Control* target = capture_ != nullptr ? capture_ : ControlUnder(FormAt(e.x, e.y), {e.x, e.y});
    UpdateCursor(target);
    if (target != nullptr && target->Enabled()) {
        target->HandleMouseMove(ArgsFor(*target, {e.x, e.y}, e.buttons, e.shift));
    }
}

void Application::OnMouseDown(const backend::MouseDown& e) {
    Form* form = capture_ != nullptr ? &capture_->Parent() : FormAt(e.x, e.y);
    if (form == nullptr) return;
    if (form != active_) form->Show();  // a click brings a form to the front and activates it
    Control* target = capture_ != nullptr ? capture_ : ControlUnder(form, {e.x, e.y});
    if (target == nullptr || !target->Enabled()) return;
    if (target->Focusable()) form->FocusControl(target);
    capture_ = target;
    captureButtons_ |= e.button;
    const bool doubleClick = e.clicks >= 2 && target == lastPressed_;
    if (e.button == backend::kLeftButton) {
        pressed_ = doubleClick ? nullptr : target;
        lastPressed_ = target;
    }
    if (doubleClick) {
        target->HandleDblClick();
    } else {
        target->HandleMouseDown(ArgsFor(*target, {e.x, e.y}, e.button, e.shift));
    }
}

void Application::OnMouseUp(const backend::MouseUp& e) {
    Control* target = capture_ != nullptr ? capture_ : ControlUnder(FormAt(e.x, e.y), {e.x, e.y});
    captureButtons_ &= ~e.button;
    if (captureButtons_ == 0) capture_ = nullptr;
    if (target == nullptr || !target->Enabled()) return;
    const bool click = e.button == backend::kLeftButton && target == pressed_ &&
                       ControlUnder(FormAt(e.x, e.y), {e.x, e.y}) == target;
    if (e.button == backend::kLeftButton) pressed_ = nullptr;
    target->HandleMouseUp(ArgsFor(*target, {e.x, e.y}, e.button, e.shift));
    // Click comes last: its handler may run for a long time (a whole game) and pump events.
    if (click) target->HandleClick();
}

void Application::OnMouseWheel(const backend::MouseWheel& e) {
    Control* target = ControlUnder(FormAt(e.x, e.y), {e.x, e.y});
    if (target != nullptr && target->Enabled()) target->HandleMouseWheel(e.delta);
}

void Application::OnKeyDown(const backend::KeyDown& e) {
    // The text this key types, if any, comes next.
    keyShift_ = e.shift;
    keyText_ = KeyText::Typed;
    Form* form = active_;
    if (form == nullptr) return;
    Control* focus = form->FocusedControl();
    const bool withCtrlOrAlt = (e.shift & (backend::kCtrlMask | backend::kAltMask)) != 0;
    if (e.keyCode == kKeyTab && !withCtrlOrAlt && !(focus != nullptr && focus->WantsTab())) {
        form->TabToNext((e.shift & backend::kShiftMask) != 0);
        return;
    }
    int keyCode = e.keyCode;
    if (form->KeyPreview()) {
        form->Form_KeyDown(keyCode, e.shift);
        if (keyCode == 0 || active_ != form) {
            // The form took the key; what it types is still a KeyPress, but no access key.
            keyText_ = KeyText::NoAccessKey;
            return;
        }
        focus = form->FocusedControl();
    }
    if (IsAccessKeyCode(keyCode) && AccessKeysActive(focus, e.shift)) {
        if (Control* owner = AccessKeyOwner(*form, ToLowerCase(static_cast<char32_t>(keyCode)))) {
            // Set first: the access key's handler may pump events, the key's text among them.
            keyText_ = KeyText::Swallowed;
            owner->HandleAccessKey();
            return;
        }
    }
    if (focus != nullptr) {
        focus->HandleKeyDown(keyCode, e.shift);
    } else if (!form->KeyPreview()) {
        form->Form_KeyDown(keyCode, e.shift);
    }
    // These keys type a control character of their own, as a character key types its letter;
    // it goes to the form that took the key, not to one that a handler activated meanwhile.
    const bool typesCharacter =
        keyCode == kKeyBackspace || keyCode == kKeyEnter || keyCode == kKeyEscape;
    if (typesCharacter && active_ == form) {
        OnText(backend::TextInput{std::string(1, static_cast<char>(keyCode))});
    }
}

void Application::OnKeyUp(const backend::KeyUp& e) {
    keyShift_ = e.shift;
    keyText_ = KeyText::Typed;
    Form* form = active_;
    if (form == nullptr) return;
    int keyCode = e.keyCode;
    if (form->KeyPreview()) {
        form->Form_KeyUp(keyCode, e.shift);
        if (keyCode == 0 || active_ != form) return;
    }
    if (Control* focus = form->FocusedControl()) {
        focus->HandleKeyUp(keyCode, e.shift);
    } else if (!form->KeyPreview()) {
        form->Form_KeyUp(keyCode, e.shift);
    }
}

void Application::OnText(const backend::TextInput& e) {
    // The text of a key whose KeyDown fired an access key is used up: typed nowhere, fired once.
    const KeyText taken = std::exchange(keyText_, KeyText::Typed);
    if (taken == KeyText::Swallowed) return;
    for (std::size_t pos = 0; pos < e.text.size();) {
        Form* form = active_;
        if (form == nullptr) return;
        const char32_t typed = gdi::NextCodePoint(e.text, pos);
        // A character that fires an access key is not typed: no KeyPress, preview included.
        if (taken == KeyText::Typed && IsAccessKeyCharacter(typed) &&
            AccessKeysActive(form->FocusedControl(), keyShift_)) {
            if (Control* owner = AccessKeyOwner(*form, ToLowerCase(typed))) {
                owner->HandleAccessKey();
                continue;
            }
        }
        int keyAscii = static_cast<int>(typed);
        if (form->KeyPreview()) {
            form->Form_KeyPress(keyAscii);
            if (keyAscii == 0 || active_ != form) continue;
        }
        if (Control* focus = form->FocusedControl()) {
            focus->HandleKeyPress(keyAscii);
        } else if (!form->KeyPreview()) {
            form->Form_KeyPress(keyAscii);
        }
    }
}

}  // namespace zv::forms
