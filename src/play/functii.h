#pragma once

#include <cstdint>

#include "shared/records.h"

namespace zv {

/// @brief The values of a ball set that place one ball image in its picture: the layout (0:
/// colours along x and frames along y; 1: the reverse) and the size of one image in pixels.
struct BallImageLayout {
    double setLayout = 0;
    double ballW = 0;
    double ballH = 0;
};

/// @brief The layout of the ball set in use, read from its record.
BallImageLayout LayoutOf(const BallSet& set);

/// @brief Left edge in the ball-set picture of the image of colour `color` in animation frame
/// `animFrame`, in pixels (the caller rounds it).
double BallSrcX(const BallImageLayout& layout, std::int32_t color, std::int32_t animFrame);
/// @brief Top edge in the ball-set picture of the image of colour `color` in frame `animFrame`.
double BallSrcY(const BallImageLayout& layout, std::int32_t color, std::int32_t animFrame);

/// @brief BallSrcX and BallSrcY with the layout read from the ball-set record.
double BallSrcX(const BallSet& set, std::int32_t color, std::int32_t animFrame);
double BallSrcY(const BallSet& set, std::int32_t color, std::int32_t animFrame);

}  // namespace zv
