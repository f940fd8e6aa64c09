#include "frontend/screen_button.h"

#include "button/design.h"

namespace zv {

void DesignButton(ScreenButton& button, const std::string& caption, double fontPoints,
                  int widthPixels, int heightPixels) {
    LoadButon(button, ButtonDesign(caption, fontPoints, widthPixels, heightPixels));
}

}  // namespace zv
