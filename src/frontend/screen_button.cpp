/*
 * Loads the stored design of a screen's control, or of its array index, into the button.
 */
#include "frontend/screen_button.h"

#include "button/design.h"

namespace zv {

void DesignButton(ScreenButton& button, std::string_view screen, std::string_view control,
                  int index) {
    LoadButon(button, StoredDesign(screen, control, index));
}

}  // namespace zv
