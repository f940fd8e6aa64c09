/*
 * Places each button by its centre: the first half (rounded down) at a quarter of the form's inner
 * width, the rest at three quarters, rows spread over the bottom third of the height, and an odd
 * last button moved to the middle.
 */
#include "frontend/arrange_buttons.h"

namespace zv {

void ArrangeButtons(const std::vector<forms::Control*>& buttons, const forms::Form& mainMenu) {
    const double w = mainMenu.ScaleWidth();
    const double h = mainMenu.ScaleHeight();
    const int n = static_cast<int>(buttons.size());
    const int left = n / 2;        // buttons in the left column
    const int rows = (n + 1) / 2;  // the right column's, which is the number of rows
    const auto top = [&](int row, const forms::Control& button) {
        // Centres row r in the r-th of `rows` equal bands below two thirds of the height: h 600
        // and 2 rows put row 1 at 450 and row 2 at 550.
        return (2.0 * row - 1) * h / 6 / rows + 2 * (h / 3) - button.Height() / 2;
    };
    for (int i = 1; i <= n; ++i) {
        forms::Control& button = *buttons[static_cast<std::size_t>(i - 1)];
        const bool leftColumn = i <= left;
        const int row = leftColumn ? i : i - left;
        const double column = leftColumn ? w / 4 : 3 * (w / 4);
        button.SetLeft(column - button.Width() / 2);
        button.SetTop(top(row, button));
    }
    // With an odd count the last button has no left partner: 5 buttons give 2 left, 3 rows, and
    // button 5 is centred. No buttons skip this, since 0 is even.
    if (n % 2 == 1) {
        forms::Control& last = *buttons.back();
        last.SetLeft(w / 2 - last.Width() / 2);
    }
}

}  // namespace zv
