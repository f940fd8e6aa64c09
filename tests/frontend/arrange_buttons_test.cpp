/*
 * Tests ArrangeButtons, which places 233 x 41 shapes on a form, checked on a maximized 1024 x 768
 * headless screen in pixel scale. The expected layout puts pairs in columns centred at a quarter
 * and three quarters of the width, rows low on the screen, and an odd last button centred. Make
 * creates the shapes and Expect compares their Left and Top values.
 */
#include "frontend/arrange_buttons.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/shape.h"

namespace zv {
namespace {

struct Layout {
    double left;
    double top;
};

class ArrangeButtonsTest : public testing::Test {
protected:
    backend::HeadlessBackend headless{1024, 768};
    forms::Application app{headless};
    forms::Form menu{app};
    forms::Form options{app};
    // Owns every shape that Make creates, so the Control pointers it hands out stay valid for the
    // whole test.
    std::vector<std::unique_ptr<forms::Shape>> buttons;

    void SetUp() override {
        // The expected numbers assume that the maximized menu spans the whole 1024 x 768 screen in
        // pixels.
        for (forms::Form* form : {&menu, &options}) {
            form->SetWindowState(forms::WindowState::Maximized);
            form->SetScaleMode(forms::ScaleMode::Pixel);
            form->Load();
        }
    }

    std::vector<forms::Control*> Make(forms::Form& form, int count) {
        std::vector<forms::Control*> made;
        for (int i = 0; i < count; ++i) {
            auto& b = *buttons.emplace_back(std::make_unique<forms::Shape>(form));
            // Every shape starts at the origin, so a button the arrangement missed is caught.
            b.Move(0, 0, 233, 41);
            made.push_back(&b);
        }
        return made;
    }

    // The 0.01 tolerance allows for row tops that fall on thirds of a pixel, such as 534.1667.
    static void Expect(const std::vector<forms::Control*>& made, const std::vector<Layout>& want) {
        ASSERT_EQ(made.size(), want.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "button " << i + 1);
            EXPECT_NEAR(made[i]->Left(), want[i].left, 0.01);
            EXPECT_NEAR(made[i]->Top(), want[i].top, 0.01);
        }
    }
};

// For example, 139.5 = 1024/4 - 233/2, and 395.5 = 512 - 116.5; the row centres sit at 13/18, 5/6
// and 17/18 of 768, less 20.5.
TEST_F(ArrangeButtonsTest, FiveButtonsOnA1024By768Screen) {
    const auto made = Make(menu, 5);
    ArrangeButtons(made, menu);
    Expect(
        made,
        {{139.5, 534.1667}, {139.5, 619.5}, {651.5, 534.1667}, {651.5, 619.5}, {395.5, 704.8333}});
}

TEST_F(ArrangeButtonsTest, FourOneAndNoButtons) {
    const auto four = Make(menu, 4);
    ArrangeButtons(four, menu);
    // Two rows centred at three quarters and eleven twelfths of the height.
    Expect(four,
           {{139.5, 576 - 20.5}, {139.5, 704 - 20.5}, {651.5, 576 - 20.5}, {651.5, 704 - 20.5}});
    const auto one = Make(menu, 1);
    ArrangeButtons(one, menu);
    Expect(one, {{395.5, 640 - 20.5}});  // centred, its centre at five sixths of the height
    ArrangeButtons({}, menu);            // nothing to move, nothing fails
}

// The options form is a 600 x 400 window, yet the fifth left is 395.5, which is centred on the
// menu's 1024 width.
TEST_F(ArrangeButtonsTest, OtherScreensAreLaidOutFromTheMainMenusSize) {
    options.SetWindowState(forms::WindowState::Normal);
    options.SetClientSize(600 * forms::kTwipsPerPixel, 400 * forms::kTwipsPerPixel);
    const auto made = Make(options, 5);
    ArrangeButtons(made, menu);
    EXPECT_NEAR(made[4]->Left(), 395.5, 0.01);
}

}  // namespace
}  // namespace zv
