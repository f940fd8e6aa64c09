/*
 * Helpers for the screens that offer a choice of pictures: styling the frame, placing it around a
 * chosen control and building an indexed image array.
 */
#include "frontend/selection_frame.h"

#include "shared/colors.h"

namespace zv {

void DesignSelectionFrame(forms::Shape& frame) {
    frame.SetKind(forms::ShapeKind::RoundedRectangle);
    frame.SetBorderWidth(5);
    frame.SetBorderColor(kYellow);
}

void FrameAround(forms::Shape& frame, const forms::Control& chosen, double margin) {
    // For example, a choice at (100, 200) sized 50 by 40 with a margin of 5 gets a frame at (95,
    // 195) sized 60 by 50.
    frame.Move(chosen.Left() - margin, chosen.Top() - margin, chosen.Width() + 2 * margin,
               chosen.Height() + 2 * margin);
}

void MoveFrameTo(forms::Shape& frame, const forms::Control& chosen, double margin) {
    frame.SetLeft(chosen.Left() - margin);
    frame.SetTop(chosen.Top() - margin);
}

forms::ControlArray<forms::Image> NewImageArray(forms::Form& form, int first, int count) {
    forms::ControlArray<forms::Image> images;
    for (int index = first; index < first + count; ++index) images.Add(index, form);
    return images;
}

}  // namespace zv
