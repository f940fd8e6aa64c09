#pragma once

#include <functional>

#include "platform/forms/control.h"

namespace zv::forms {

/// @brief A control whose mouse events and clicks are handlers that its form binds.
///
/// The events report the pointer in the scale unit the control measures in; that is the form's
/// unit unless a control with a scale of its own says otherwise (EventArgs).
class ClickableControl : public Control {
public:
    using Control::Control;

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(const MouseArgs&)> onMouseDown;
    std::function<void(const MouseArgs&)> onMouseMove;
    std::function<void(const MouseArgs&)> onMouseUp;

    void HandleMouseDown(const MouseArgs& args) override {
        if (onMouseDown) onMouseDown(EventArgs(args));
    }
    void HandleMouseMove(const MouseArgs& args) override {
        if (onMouseMove) onMouseMove(EventArgs(args));
    }
    void HandleMouseUp(const MouseArgs& args) override {
        if (onMouseUp) onMouseUp(EventArgs(args));
    }
    void HandleClick() override {
        if (onClick) onClick();
    }
    void HandleDblClick() override {
        if (onDblClick) onDblClick();
    }

protected:
    /// The arguments as the events report them, from form pixels relative to the control.
    virtual MouseArgs EventArgs(const MouseArgs& args) const {
        return {args.button, args.shift, FromPixels(args.x), FromPixels(args.y)};
    }
};

}  // namespace zv::forms
