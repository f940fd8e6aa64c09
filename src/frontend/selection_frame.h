#pragma once

#include "platform/forms/control.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/shape.h"

// What the screens that offer a choice of pictures share: the yellow rounded frame around the
// current choice, and the pictures made as one control array.
namespace zv {

/// The frame's design: a rounded rectangle outline, 5 pixels wide, yellow, not filled.
void DesignSelectionFrame(forms::Shape& frame);

/// Places the frame `margin` outside the chosen picture on every side and sizes it to match.
void FrameAround(forms::Shape& frame, const forms::Control& chosen, double margin);

/// Moves the frame `margin` outside the chosen picture, keeping its size (the pictures of one
/// screen are all of one size).
void MoveFrameTo(forms::Shape& frame, const forms::Control& chosen, double margin);

/// count images on form, indexed from `first`, made where the array stands in the form's
/// design order.
forms::ControlArray<forms::Image> NewImageArray(forms::Form& form, int first, int count);

}  // namespace zv
