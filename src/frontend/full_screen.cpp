/*
 * Gives a form the shared full-screen design: maximized, black, with the caller's redraw and scale
 * settings.
 */
#include "frontend/full_screen.h"

#include "shared/colors.h"

namespace zv {

void DesignFullScreen(forms::Form& form, forms::ScaleMode scaleMode, bool autoRedraw) {
    form.SetWindowState(forms::WindowState::Maximized);
    form.SetBackColor(kBlack);
    form.SetAutoRedraw(autoRedraw);
    form.SetScaleMode(scaleMode);
}

}  // namespace zv
