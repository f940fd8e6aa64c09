#include <gtest/gtest.h>

#include <string>

#include "button/design.h"
#include "frontend/bg_select.h"
#include "frontend/brick_select.h"
#include "frontend/difficulty_level.h"
#include "frontend/frm_hscore.h"
#include "frontend/hscore.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "frontend/pause_menu.h"
#include "options_fixture.h"

namespace zv {
namespace {

using testing_support::ScreensTest;

class ButtonDesignsTest : public ScreensTest {
protected:
    /// The button that a stored design names, its screen created if it was not yet; null when
    /// the screen has no such button.
    ScreenButton* ButtonOf(const StoredButton& b) {
        const std::string name = std::string(b.screen) + "." + std::string(b.control);
        if (name == "MeniuPrincipal.Butoane") return InArray(screens.Menu().Butoane, b.index);
        if (name == "Optiuni.Butoane") return InArray(screens.Options().Butoane, b.index);
        if (name == "PauseMenu.Butoane") return InArray(screens.Pause().Butoane, b.index);
        if (b.index != kNotInArray) return nullptr;
        if (name == "DifficultyLevel.GoBack") return &screens.Difficulty().GoBack;
        if (name == "BrickSelect.GoBack") return &screens.CoverPicker().GoBack;
        if (name == "BgSelect.GoBack") return &screens.BackgroundPicker().GoBack;
        if (name == "Hscore.reset") return &screens.HighScoreTable().reset;
        if (name == "Hscore.butok") return &screens.HighScoreTable().butok;
        if (name == "frmHscore.cmdok") return &screens.NameEntry().cmdok;
        return nullptr;
    }

private:
    static ScreenButton* InArray(forms::ControlArray<ScreenButton>& array, int index) {
        return array.Contains(index) ? &array[index] : nullptr;
    }
};

// Each stored design names a button of its screen, and the screen, as created and before its
// load step recaptions anything, shows that button as designed: the caption, bold Arial of the
// design's size, the size in pixels, yellow with a blue caption.
TEST_F(ButtonDesignsTest, EveryStoredDesignIsTheButtonItsScreenShows) {
    for (const StoredButton& b : StoredButtons()) {
        SCOPED_TRACE(testing::Message() << b.screen << "." << b.control << "(" << b.index << ")");
        const ScreenButton* button = ButtonOf(b);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), b.caption);
        EXPECT_EQ(button->Font().name, "Arial");
        EXPECT_DOUBLE_EQ(button->Font().points, b.fontPoints);
        EXPECT_TRUE(button->Font().Bold());
        EXPECT_EQ(button->PixelBounds().Width(), b.widthPx);
        EXPECT_EQ(button->PixelBounds().Height(), b.heightPx);
        EXPECT_EQ(button->ButtonType(), GradientRounded);
        EXPECT_EQ(button->ColorScheme(), CustomColors);
        EXPECT_EQ(button->BackColor(), gdi::ColorRef{0x00FFFF});
        EXPECT_EQ(button->ForeColor(), gdi::ColorRef{0xFF0000});
    }
}

}  // namespace
}  // namespace zv
