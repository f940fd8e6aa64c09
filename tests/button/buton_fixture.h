#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "button/buton.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/gdi/surface.h"
#include "shared/colors.h"

namespace zv::testing {

// A maximised borderless form in pixels on a dark grey background.
class TestForm : public forms::Form {
public:
    explicit TestForm(forms::Application& app) : Form(app) {
        SetScaleMode(forms::ScaleMode::Pixel);
        SetWindowState(forms::WindowState::Maximized);
        SetBackColor(gdi::ColorRef{0x202020});
    }
};

// A button whose notifications a test can call directly, as the toolkit would.
class ProbeButon : public Buton {
public:
    using Buton::Buton;
    using Buton::UserControl_AccessKeyPress;
    using Buton::UserControl_AmbientChanged;
    using Buton::UserControl_Click;
    using Buton::UserControl_DblClick;
    using Buton::UserControl_GotFocus;
    using Buton::UserControl_KeyDown;
    using Buton::UserControl_KeyUp;
    using Buton::UserControl_LostFocus;
    using Buton::UserControl_MouseDown;
    using Buton::UserControl_MouseMove;
    using Buton::UserControl_MouseUp;
};

inline StdFont ArialBold(double points) {
    StdFont font;
    font.name = "Arial";
    font.points = points;
    font.weight = 700;
    return font;
}

// Gives a new button the game's properties (yellow, blue bold Arial 18 pt), then a style and
// a caption, then places it at (left, top) with the given size.
inline void SetUpGameButton(Buton& button, std::int32_t style, const std::string& caption, int left,
                            int top, int width, int height) {
    button.UserControl_InitProperties();
    button.SetColorScheme(CustomColors);
    button.SetBackColor(kYellow);
    button.SetForeColor(kBlue);
    button.SetFont(ArialBold(18));
    button.SetButtonType(style);
    button.SetCaption(caption);
    button.Move(left, top, width, height);
}

constexpr gdi::Pixel Rgb(int r, int g, int b) {
    return gdi::Rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                    static_cast<std::uint8_t>(b));
}

// The pixel form of a colour written &H00BBGGRR.
constexpr gdi::Pixel Px(std::uint32_t bgr) {
    return gdi::ToPixel(gdi::ColorRef{bgr});
}

// The smallest rectangle of pixels in area for which ink(pixel) holds; empty if none.
template <class Ink>
gdi::Rect InkBounds(const gdi::OwnedSurface& image, gdi::Rect area, Ink ink) {
    gdi::Rect r{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!ink(image.At(x, y))) continue;
            r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                 std::max(r.bottom, y + 1)};
        }
    }
    return r.Empty() ? gdi::Rect{} : r;
}

// Caption ink of a blue caption on a yellow face: some blue and less than full red.
inline bool BlueInk(gdi::Pixel p) {
    return gdi::BlueOf(p) > 0 && gdi::RedOf(p) < 250;
}

// A form with a headless application around it.
class ButonTest : public ::testing::Test {
protected:
    // Schedules e now and dispatches everything due; the screen is presented afterwards.
    void Send(backend::Event e) {
        headless.After(0, std::move(e));
        app.DoEvents();
    }

    backend::HeadlessBackend headless{320, 240};
    forms::Application app{headless};
    TestForm form{app};
};

// What the game button's image shows at (5, 20) of a 233 x 41 GradientRounded button with
// a yellow face: the gradient row of the look (left of any caption and focus ring).
enum class Seen { Up, Down, Disabled, Other };

inline Seen SeenLook(const gdi::OwnedSurface& image) {
    const gdi::Pixel p = image.At(5, 20);
    if (p == Rgb(243, 243, 0)) return Seen::Up;        // row 20 of 41 shifted by -12
    if (p == Rgb(215, 215, 0)) return Seen::Down;      // counter 21 of 41 shifted by -8
    if (p == Rgb(231, 231, 0)) return Seen::Disabled;  // the flat disabled fill
    return Seen::Other;
}

inline std::ostream& operator<<(std::ostream& os, Seen seen) {
    constexpr const char* kNames[] = {"Up", "Down", "Disabled", "Other"};
    return os << kNames[static_cast<int>(seen)];
}

}  // namespace zv::testing
