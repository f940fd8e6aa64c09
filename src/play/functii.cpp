#include "play/functii.h"

namespace zv {

BallImageLayout LayoutOf(const BallSet& set) {
    return {set.SetLayout.ToNumber(), set.SetBallW.ToNumber(), set.SetBallH.ToNumber()};
}

// Colours run along x only in layout 0; every other layout puts the frames there.
double BallSrcX(const BallImageLayout& layout, std::int32_t color, std::int32_t animFrame) {
    return (layout.setLayout == 0 ? color : animFrame) * layout.ballW;
}

// Colours run along y only in layout 1.
double BallSrcY(const BallImageLayout& layout, std::int32_t color, std::int32_t animFrame) {
    return (layout.setLayout == 1 ? color : animFrame) * layout.ballH;
}

double BallSrcX(const BallSet& set, std::int32_t color, std::int32_t animFrame) {
    return BallSrcX(LayoutOf(set), color, animFrame);
}

double BallSrcY(const BallSet& set, std::int32_t color, std::int32_t animFrame) {
    return BallSrcY(LayoutOf(set), color, animFrame);
}

}  // namespace zv
