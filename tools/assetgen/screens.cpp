// The screen pictures: the menu, the plain brick wall, the game-over and win pictures, the
// high-score title with its mask and the four level faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/screens_kit.h"

namespace zv::assetgen {

namespace {

using screens::Coverage;
using screens::Mood;

constexpr float kPi = std::numbers::pi_v<float>;

// The colours of the game's balls, as the menu and the titles show them.
constexpr Color kBallRed = Color::Rgb(226, 38, 34);
constexpr Color kBallOrange = Color::Rgb(250, 136, 20);
constexpr Color kBallYellow = Color::Rgb(250, 212, 30);
constexpr Color kBallGreen = Color::Rgb(60, 190, 50);
constexpr Color kBallBlue = Color::Rgb(40, 110, 240);
constexpr Color kBallPurple = Color::Rgb(150, 60, 210);
constexpr Color kBallCyan = Color::Rgb(30, 200, 220);
constexpr Color kGold = Color::Rgb(255, 206, 40);

gdi::FontSpec Arial(double points, bool bold = true, bool italic = false) {
    gdi::FontSpec spec;
    spec.face = "Arial";
    spec.points = points;
    spec.bold = bold;
    spec.italic = italic;
    return spec;
}

// The largest size (in points) at which the text fits the width, searched in half points.
double FittingPoints(std::string_view text, float width, double maxPoints, bool italic,
                     float spacing) {
    double points = maxPoints;
    while (points > 6 && screens::TextWidth(text, Arial(points, true, italic), spacing) > width) {
        points -= 0.5;
    }
    return points;
}

// The coverage of a line of text centred on x = centreX with the top of its line at top.
Coverage CentredText(const Canvas& canvas, std::string_view text, const gdi::FontSpec& font,
                     float centreX, float top, float spacing = 0,
                     const std::vector<float>& bounce = {}) {
    const float width = screens::TextWidth(text, font, spacing);
    return screens::TextCoverage(canvas.Width(), canvas.Height(), text, font,
                                 std::round(centreX - width / 2), top, spacing, bounce);
}

// ---- brick walls ----

BrickWallStyle MenuWallStyle() {
    BrickWallStyle style;
    style.brickW = 66;
    style.brickH = 27;
    style.mortar = 5;
    style.brick = Color::Rgb(106, 24, 18);
    style.mortarColor = Color::Rgb(50, 42, 40);
    style.variation = 0.13f;
    style.seed = 31;
    return style;
}

BrickWallStyle QuietWallStyle() {
    BrickWallStyle style;
    style.brickW = 66;
    style.brickH = 27;
    style.mortar = 5;
    style.brick = Color::Rgb(96, 24, 20);
    style.mortarColor = Color::Rgb(44, 37, 35);
    style.variation = 0.08f;
    style.seed = 57;
    return style;
}

// Age on a wall: sandy grain, soot stains, small pits and slow, broad changes of light, so
// that it does not look printed.
void Weather(Canvas& canvas, float light, std::uint32_t seed) {
    const auto w = static_cast<float>(canvas.Width());
    const auto h = static_cast<float>(canvas.Height());
    canvas.AddNoise(0, 0, w, h, 0.8f, 0.07f, seed);
    canvas.AddNoise(0, 0, w, h, 140.0f, light, seed + 1);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float n = FractalNoise(static_cast<float>(x) / 46.0f,
                                         static_cast<float>(y) / 30.0f, 3, seed + 2);
            const float soot = std::clamp((n - 0.55f) * 2.2f, 0.0f, 1.0f);
            if (soot > 0) canvas.Blend(x, y, Color::Rgb(20, 10, 8), soot * 0.3f);
        }
    }
    screens::Scatter scatter(seed + 3);
    const int pits = static_cast<int>(w * h / 900.0f);
    for (int i = 0; i < pits; ++i) {
        const float x = scatter.Range(0, w);
        const float y = scatter.Range(0, h);
        const float r = scatter.Range(0.5f, 1.4f);
        canvas.FillEllipse(
            x - r, y - r, 2 * r, 2 * r,
            Mix(canvas.Get(static_cast<int>(x), static_cast<int>(y)), kBlackColor, 0.35f));
    }
}

// ---- the menu ----

// The menu shows its picture at 15/14 of the screen, so only the left 14/15 of its width and
// the top 14/15 of its height are seen: the title and the faces are centred on what is seen.
constexpr float kMenuCentreX = 800.0f * 14 / 15 / 2;

// An x of a layout centred at 400 moved to the seen centre and drawn in to fit it.
float SeenX(float x) {
    return kMenuCentreX + (x - 400) * 0.9f;
}

void PaintMenuTitle(Canvas& canvas) {
    const std::string_view title = "ZARVELLION";
    const float spacing = 2;
    const double points = FittingPoints(title, 620, 90, false, spacing);
    const gdi::FontSpec font = Arial(points);
    // Letters bob up and down a little, like balls.
    std::vector<float> bounce;
    for (std::size_t i = 0; i < title.size(); ++i) {
        bounce.push_back(5.0f * std::sin(static_cast<float>(i) * 1.1f + 0.4f));
    }
    const Coverage face = CentredText(canvas, title, font, kMenuCentreX, 34, spacing, bounce);
    screens::TitleStyle style;
    style.faceTop = Color::Rgb(255, 238, 80);
    style.faceBottom = Color::Rgb(255, 118, 0);
    style.extrusion = Color::Rgb(176, 56, 0);
    style.extrudeSteps = 7;
    style.outline = Color::Rgb(36, 8, 4);
    style.outlineWidth = 4;
    style.outerOutline = Color::Rgb(255, 236, 190);
    style.outerOutlineWidth = 2.5f;
    style.shadowOpacity = 0.7f;
    style.shadowOffset = 9;
    style.shadowBlur = 5;
    style.bevel = 0.5f;
    style.gloss = 0.3f;
    screens::PaintTitle(canvas, face, style);
}

void PaintMenuTagline(Canvas& canvas) {
    const std::string_view line = "Remember the colours - match them all!";
    const gdi::FontSpec font = Arial(17, true, true);
    const Coverage text = CentredText(canvas, line, font, kMenuCentreX, 176);
    screens::Paint(canvas, text.Dilated(2.5f).Shifted(2, 2).Blurred(1), kBlackColor, 0.85f);
    screens::Paint(canvas, text.Dilated(1.5f), Color::Rgb(40, 8, 6));
    screens::Paint(canvas, text, Color::Rgb(255, 232, 180));
}

void PaintMenuCast(Canvas& canvas) {
    struct Member {
        float x, y, r;
        Color colour;
        Mood mood;
    };
    const std::array<Member, 7> cast{{
        {92, 318, 42, kBallBlue, Mood::kWink},
        {202, 296, 48, kBallGreen, Mood::kSmile},
        {310, 314, 44, kBallPurple, Mood::kShocked},
        {404, 286, 56, kBallYellow, Mood::kGrin},
        {500, 314, 44, kBallRed, Mood::kLaugh},
        {604, 296, 48, kBallCyan, Mood::kSmile},
        {710, 318, 42, kBallOrange, Mood::kWink},
    }};
    for (const Member& m : cast) {
        screens::DrawBallCharacter(canvas, SeenX(m.x), m.y, m.r, m.colour, m.mood, 0.6f);
    }
}

void PaintMenuSparkles(Canvas& canvas) {
    const Color light = Color::Rgb(255, 250, 210);
    const std::array<std::array<float, 3>, 6> sparkles{{
        {46, 52, 26},
        {762, 44, 30},
        {150, 200, 18},
        {652, 206, 20},
        {352, 226, 14},
        {458, 230, 16},
    }};
    for (const auto& [x, y, size] : sparkles)
        screens::DrawSparkle(canvas, SeenX(x), y, size, light);
}

Canvas MenuPicture() {
    Canvas canvas(800, 600);
    PaintBrickWall(canvas, 0, 0, 800, 600, MenuWallStyle());
    Weather(canvas, 0.12f, 5);
    // A warm light over the title and the faces; the lower third, where the buttons stand,
    // falls off into shadow.
    screens::RadialGlow(canvas, kMenuCentreX, 170, 500, 260, Color::Rgb(255, 120, 60), 0.14f);
    screens::Vignette(canvas, 0.55f);
    screens::DarkenDown(canvas, 360, 470, 0.42f);
    PaintMenuTitle(canvas);
    PaintMenuTagline(canvas);
    PaintMenuSparkles(canvas);
    PaintMenuCast(canvas);
    return canvas;
}

// ---- the plain wall ----

Canvas WallPicture() {
    Canvas canvas(800, 600);
    PaintBrickWall(canvas, 0, 0, 800, 600, QuietWallStyle());
    Weather(canvas, 0.10f, 9);
    // Dimmed evenly: the wall lies behind yellow labels and tables, and the pause menu shows
    // only its top-left corner, so no spot of it may stand out.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) canvas.Blend(x, y, kBlackColor, 0.18f);
    }
    return canvas;
}

// ---- the end-of-game pictures ----

// A yellow, rounded button-like plate with blue lettering, like the menus' buttons: it asks
// for the click that goes on.
void PaintClickPlate(Canvas& canvas, std::string_view caption, float centreX, float top,
                     float width, float height) {
    const float left = centreX - width / 2;
    const float radius = height / 2;
    canvas.FillRoundedRect(left + 3, top + 4, width, height, radius, Shade(kBlackColor, 0.05f));
    canvas.FillRoundedRect(left - 2, top - 2, width + 4, height + 4, radius + 2,
                           Color::Rgb(40, 24, 0));
    Canvas plate(canvas.Width(), canvas.Height(), kBlackColor);
    plate.FillRoundedRect(left, top, width, height, radius, kWhiteColor);
    const Coverage shape = screens::CoverageOf(plate);
    screens::PaintGradient(canvas, shape, top, top + height, Color::Rgb(255, 250, 150),
                           Color::Rgb(246, 190, 0));
    screens::PaintBevel(canvas, shape, 3, 0.6f);
    const gdi::FontSpec font =
        Arial(FittingPoints(caption, width - height * 0.9f, height * 0.42, false, 0));
    const Coverage text =
        CentredText(canvas, caption, font, centreX,
                    top + (height - static_cast<float>(gdi::Font::Get(font)->Height())) / 2);
    screens::Paint(canvas, text.Shifted(1, 1), Color::Rgb(255, 255, 220), 0.8f);
    screens::Paint(canvas, text, Color::Rgb(0, 0, 220));
}

// A dark inset panel inside a picture's frame, lit a little from above.
void PaintInsetPanel(Canvas& canvas, float x, float y, float w, float h, Color top, Color bottom) {
    canvas.FillRoundedRect(x - 3, y - 3, w + 6, h + 6, 14, Color::Rgb(30, 10, 6));
    Canvas panel(canvas.Width(), canvas.Height(), kBlackColor);
    panel.FillRoundedRect(x, y, w, h, 11, kWhiteColor);
    const Coverage shape = screens::CoverageOf(panel);
    screens::PaintGradient(canvas, shape, y, y + h, top, bottom);
    // An inner shadow along the top and left edges: the panel lies below the frame.
    Coverage rim(canvas.Width(), canvas.Height());
    const Coverage inner = shape.Shifted(4, 5).Blurred(3);
    for (int py = 0; py < canvas.Height(); ++py) {
        for (int px = 0; px < canvas.Width(); ++px) {
            rim.Set(px, py, shape.At(px, py) * (1.0f - inner.At(px, py)));
        }
    }
    screens::Paint(canvas, rim, kBlackColor, 0.75f);
}

Canvas GameOverPicture() {
    Canvas canvas(512, 256);
    BrickWallStyle frame;
    frame.brickW = 42;
    frame.brickH = 17;
    frame.mortar = 3;
    frame.brick = Color::Rgb(184, 46, 32);
    frame.mortarColor = Color::Rgb(120, 108, 98);
    frame.variation = 0.2f;
    frame.seed = 73;
    PaintBrickWall(canvas, 0, 0, 512, 256, frame);
    screens::Vignette(canvas, 0.35f);
    PaintInsetPanel(canvas, 34, 30, 444, 196, Color::Rgb(34, 30, 58), Color::Rgb(8, 6, 16));
    screens::RadialGlow(canvas, 256, 96, 200, 70, Color::Rgb(200, 40, 30), 0.25f);

    const gdi::FontSpec font = Arial(FittingPoints("Game Over", 392, 64, false, 1));
    const Coverage title = CentredText(canvas, "Game Over", font, 254, 40, 1);
    screens::TitleStyle style;
    style.faceTop = Color::Rgb(255, 80, 50);
    style.faceBottom = Color::Rgb(180, 0, 0);
    style.extrusion = Color::Rgb(110, 0, 0);
    style.extrudeSteps = 5;
    style.outline = Color::Rgb(20, 0, 0);
    style.outlineWidth = 2.5f;
    style.outerOutline = Color::Rgb(255, 220, 200);
    style.outerOutlineWidth = 1.5f;
    style.shadowOpacity = 0.8f;
    style.shadowOffset = 6;
    style.gloss = 0.25f;
    style.bevel = 0.45f;
    screens::PaintTitle(canvas, title, style);

    // Two glum balls look on.
    screens::DrawBallCharacter(canvas, 100, 176, 24, kBallBlue, Mood::kSad, 0.5f);
    screens::DrawBallCharacter(canvas, 412, 176, 24, kBallGreen, Mood::kSad, 0.5f);

    PaintClickPlate(canvas, "Try Again", 256, 148, 200, 48);
    const gdi::FontSpec hintFont = Arial(10, true, true);
    const Coverage hint = CentredText(canvas, "click to play a new game", hintFont, 256, 202);
    screens::Paint(canvas, hint, Color::Rgb(200, 200, 220));
    return canvas;
}

// Rays of light turning around a point, alternating two colours.
void PaintSunburst(Canvas& canvas, float cx, float cy, int rays, Color dark, Color light) {
    const float sector = 2 * kPi / static_cast<float>(rays);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float phase = std::atan2(dy, dx) / sector;
            // Distance in pixels to the nearest ray edge, for a soft anti-aliased border.
            const float edge = std::abs(phase - std::round(phase)) * sector * distance;
            const bool inLight = static_cast<int>(std::floor(phase)) % 2 == 0;
            const float t = std::clamp(edge, 0.0f, 1.0f) * 0.5f + 0.5f;
            const float light01 = inLight ? t : 1.0f - t;
            const float fade = std::clamp(1.0f - distance / 420.0f, 0.0f, 1.0f);
            canvas.Set(x, y, Mix(dark, Mix(dark, light, fade), light01));
        }
    }
}

Canvas WinPicture() {
    Canvas canvas(512, 256);
    PaintSunburst(canvas, 256, 108, 28, Color::Rgb(20, 30, 120), Color::Rgb(60, 110, 230));
    screens::RadialGlow(canvas, 256, 100, 230, 120, Color::Rgb(140, 200, 255), 0.45f);
    screens::Vignette(canvas, 0.5f);

    // Confetti everywhere, behind the words.
    const std::array<Color, 7> colours{kBallRed,
                                       kBallOrange,
                                       kBallYellow,
                                       kBallGreen,
                                       kBallCyan,
                                       kBallPurple,
                                       Color::Rgb(255, 120, 200)};
    screens::Scatter scatter(2024);
    for (int i = 0; i < 90; ++i) {
        const float x = scatter.Range(8, 504);
        const float y = scatter.Range(6, 250);
        const float angle = scatter.Range(0, kPi);
        const Color c = colours[static_cast<std::size_t>(i) % colours.size()];
        // Taken from the scatter one at a time: compilers work out a call's arguments in
        // different orders.
        const float h = scatter.Range(3, 5);
        const float w = scatter.Range(5, 10);
        screens::DrawConfetti(canvas, x, y, w, h, angle, c);
    }
    const std::array<std::array<float, 3>, 6> stars{
        {{40, 40, 30}, {470, 36, 34}, {30, 200, 22}, {482, 196, 24}, {120, 22, 18}, {392, 24, 18}}};
    for (const auto& [x, y, size] : stars) {
        screens::DrawStar(canvas, x, y, size, (x - y) * 0.01f, kGold);
    }

    const gdi::FontSpec font = Arial(FittingPoints("You Win!", 320, 60, false, 1));
    const Coverage title =
        CentredText(canvas, "You Win!", font, 256, 48, 1, {3, -2, 4, 0, -3, 3, -2, 4});
    screens::TitleStyle style;
    style.faceTop = Color::Rgb(255, 244, 110);
    style.faceBottom = Color::Rgb(255, 150, 0);
    style.extrusion = Color::Rgb(180, 80, 0);
    style.extrudeSteps = 6;
    style.outline = Color::Rgb(30, 10, 0);
    style.outlineWidth = 3.5f;
    style.outerOutline = Color::Rgb(255, 255, 255);
    style.outerOutlineWidth = 2.5f;
    style.shadowOpacity = 0.7f;
    style.gloss = 0.3f;
    screens::PaintTitle(canvas, title, style);

    screens::DrawBallCharacter(canvas, 54, 112, 28, kBallYellow, Mood::kLaugh, 0.5f);
    screens::DrawBallCharacter(canvas, 458, 112, 28, kBallRed, Mood::kGrin, 0.5f);
    for (const auto& [x, y, size] : std::array<std::array<float, 3>, 4>{
             {{150, 150, 16}, {366, 150, 14}, {96, 74, 12}, {418, 72, 12}}}) {
        screens::DrawSparkle(canvas, x, y, size, Color::Rgb(255, 255, 230));
    }
    PaintClickPlate(canvas, "Click to continue", 256, 176, 236, 44);
    return canvas;
}

// ---- the high-score title ----

// A ball person cheering: a ball with a face, arms up with white gloves, legs apart.
struct Figure {
    float cx, cy, r;
    Color colour;
    Mood mood;
    bool mirrored;  // the arms tilt the other way
};

struct Limb {
    Vec2 from, to;
    bool arm;  // an arm ends in a glove, a leg in a foot
};

std::array<Limb, 4> LimbsOf(const Figure& f) {
    const float tilt = (f.mirrored ? -0.12f : 0.12f) * f.r;
    const float x = f.cx;
    const float y = f.cy;
    const float r = f.r;
    return {{
        {{x - r * 0.8f, y + r * 0.1f}, {x - r * 1.55f, y - r * 1.05f + tilt}, true},
        {{x + r * 0.8f, y + r * 0.1f}, {x + r * 1.55f, y - r * 1.05f - tilt}, true},
        {{x - r * 0.35f, y + r * 0.85f}, {x - r * 0.62f, y + r * 1.55f}, false},
        {{x + r * 0.35f, y + r * 0.85f}, {x + r * 0.62f, y + r * 1.55f}, false},
    }};
}

// The figure's limbs, hands and feet, grown by `grow` pixels all round; every part in its own
// colour, or all in one when they are the same.
void PaintLimbs(Canvas& canvas, const Figure& f, float grow, Color limb, Color hand, Color foot) {
    const float width = std::max(3.0f, f.r * 0.16f) + 2 * grow;
    const float handR = f.r * 0.2f + grow;
    const float footR = f.r * 0.22f;
    for (const Limb& l : LimbsOf(f)) {
        canvas.StrokeLine(l.from, l.to, width, limb);
        if (l.arm) {
            canvas.FillEllipse(l.to.x - handR, l.to.y - handR, 2 * handR, 2 * handR, hand);
        } else {
            // A foot: a flat oval pointing outward.
            const float fx = l.to.x + (l.to.x < f.cx ? -footR : footR) * 0.6f;
            const float fw = footR * 1.4f + grow;
            const float fh = footR * 0.8f + grow;
            canvas.FillEllipse(fx - fw, l.to.y - fh, 2 * fw, 2 * fh, foot);
        }
    }
}

void PaintBodyOutline(Canvas& canvas, const Figure& f, Color c) {
    const float rim = std::max(1.5f, f.r * 0.05f);
    canvas.FillEllipse(f.cx - f.r - rim, f.cy - f.r - rim, 2 * (f.r + rim), 2 * (f.r + rim), c);
}

constexpr float kOutline = 2.0f;  // the dark line around the title's figures and cup

void PaintFigure(Canvas& canvas, Coverage& silhouette, const Figure& f) {
    const Color ink = Color::Rgb(34, 14, 10);
    PaintLimbs(canvas, f, kOutline, ink, ink, ink);
    PaintBodyOutline(canvas, f, Shade(f.colour, -0.78f));
    PaintLimbs(canvas, f, 0, Shade(f.colour, 0.1f), Color::Rgb(255, 255, 255),
               Shade(f.colour, -0.5f));
    canvas.ShadedBall(f.cx - f.r, f.cy - f.r, 2 * f.r, f.colour);
    screens::AddShine(canvas, f.cx, f.cy, f.r);
    screens::DrawFace(canvas, f.cx, f.cy, f.r, f.mood, ink);

    Canvas shape(canvas.Width(), canvas.Height(), kBlackColor);
    PaintLimbs(shape, f, kOutline, kWhiteColor, kWhiteColor, kWhiteColor);
    PaintBodyOutline(shape, f, kWhiteColor);
    silhouette.Unite(screens::CoverageOf(shape));
}

// The outer shape of a trophy cup (bowl, two handles, stem and base), grown by `grow` pixels.
void PaintCupShape(Canvas& canvas, float cx, float top, float size, float grow, Color c) {
    const float bowlH = size * 0.7f;
    std::vector<Vec2> bowl;
    for (int i = 0; i <= 16; ++i) {
        const float a = kPi * static_cast<float>(i) / 16.0f;
        bowl.push_back({cx + std::cos(a) * (size / 2 + grow), top + bowlH * std::sin(a) + grow});
    }
    bowl.push_back({cx - size / 2 - grow, top - grow});
    bowl.push_back({cx + size / 2 + grow, top - grow});
    canvas.FillPolygon(bowl, c);
    for (const float hx : {cx - size * 0.78f, cx + size * 0.28f}) {
        canvas.StrokeEllipse(hx - grow, top - grow, size * 0.5f + 2 * grow, bowlH * 0.6f + 2 * grow,
                             size * 0.1f + 2 * grow, c);
    }
    canvas.FillRect(cx - size * 0.09f - grow, top + bowlH * 0.9f, size * 0.18f + 2 * grow,
                    size * 0.3f, c);
    canvas.FillRoundedRect(cx - size * 0.32f - grow, top + bowlH + size * 0.22f - grow,
                           size * 0.64f + 2 * grow, size * 0.16f + 2 * grow, 3, c);
}

void PaintTrophy(Canvas& canvas, Coverage& silhouette, float cx, float top, float size) {
    PaintCupShape(canvas, cx, top, size, kOutline, Color::Rgb(60, 30, 0));
    // The cup in gold, its stem and base in darker gold, a shine and a star on the bowl.
    PaintCupShape(canvas, cx, top, size, 0, Shade(kGold, -0.3f));
    const float bowlH = size * 0.7f;
    std::vector<Vec2> bowl;
    for (int i = 0; i <= 16; ++i) {
        const float a = kPi * static_cast<float>(i) / 16.0f;
        bowl.push_back({cx + std::cos(a) * size / 2, top + bowlH * std::sin(a)});
    }
    canvas.FillPolygon(bowl, kGold);
    canvas.FillEllipse(cx - size * 0.3f, top + bowlH * 0.1f, size * 0.18f, bowlH * 0.55f,
                       Shade(kGold, 0.6f));
    screens::DrawStar(canvas, cx, top + bowlH * 0.42f, size * 0.38f, 0, Color::Rgb(255, 250, 200));

    Canvas shape(canvas.Width(), canvas.Height(), kBlackColor);
    PaintCupShape(shape, cx, top, size, kOutline, kWhiteColor);
    silhouette.Unite(screens::CoverageOf(shape));
}

struct TitleAndMask {
    gdi::OwnedSurface picture;
    gdi::OwnedSurface mask;
};

// The title is shown through its mask: every pixel is either the title's (mask white, the
// picture's colour) or not (mask black, picture white), with no blending in between. The
// title is painted over a dark ground, so its anti-aliased rim pixels that fall inside come
// out darkened rather than pale.
TitleAndMask HighScoreTitle() {
    const Color edge = Color::Rgb(28, 4, 4);
    Canvas canvas(512, 256, edge);
    Coverage silhouette(512, 256);

    const std::string_view word = "HighScore";
    const gdi::FontSpec font = Arial(FittingPoints(word, 440, 70, true, 1), true, true);
    const Coverage face = CentredText(canvas, word, font, 250, 8, 1);
    screens::TitleStyle style;
    style.faceTop = Color::Rgb(255, 96, 80);
    style.faceBottom = Color::Rgb(196, 8, 14);
    style.extrusion = Color::Rgb(120, 0, 6);
    style.extrudeSteps = 6;
    style.outline = edge;
    style.outlineWidth = 3;
    style.outerOutline = Color::Rgb(255, 236, 120);
    style.outerOutlineWidth = 3;
    style.shadowOpacity = 0;
    style.gloss = 0.5f;
    style.bevel = 0.6f;
    silhouette.Unite(screens::PaintTitle(canvas, face, style));

    PaintFigure(canvas, silhouette, {108, 172, 34, kBallBlue, Mood::kLaugh, false});
    PaintFigure(canvas, silhouette, {400, 172, 34, kBallGreen, Mood::kGrin, true});
    PaintTrophy(canvas, silhouette, 254, 150, 62);

    TitleAndMask out{gdi::OwnedSurface(512, 256, gdi::kWhite),
                     gdi::OwnedSurface(512, 256, gdi::kBlack)};
    const gdi::OwnedSurface colours = canvas.ToSurface();
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (silhouette.At(x, y) < 0.5f) continue;
            out.picture.At(x, y) = colours.At(x, y);
            out.mask.At(x, y) = gdi::kWhite;
        }
    }
    return out;
}

// ---- the level faces ----

Canvas LevelPicture(Mood mood) {
    Canvas canvas(63, 63, kBlackColor);
    const float r = 29.5f;
    const float c = 31.5f;
    canvas.FillEllipse(c - r - 1, c - r - 1, 2 * r + 2, 2 * r + 2, Color::Rgb(120, 70, 0));
    canvas.ShadedBall(c - r, c - r, 2 * r, Color::Rgb(255, 226, 36));
    screens::AddShine(canvas, c, c, r);
    screens::DrawFace(canvas, c, c + 1, r, mood, Color::Rgb(40, 20, 0));
    return canvas;
}

}  // namespace

void WriteScreens(Output& out) {
    out.Png("Pictures/menu.png", MenuPicture());
    out.Png("Pictures/wall.png", WallPicture());
    out.Png("Pictures/gameover.png", GameOverPicture());
    out.Png("Pictures/win.png", WinPicture());
    TitleAndMask title = HighScoreTitle();
    out.Png("Pictures/hstitle.png", title.picture.View());
    out.Png("Pictures/hstitle_mask.png", title.mask.View());
    const std::array<Mood, 4> moods{Mood::kGrin, Mood::kSmile, Mood::kStraight, Mood::kShocked};
    for (std::size_t i = 0; i < moods.size(); ++i) {
        out.Png("Pictures/level" + std::to_string(i + 1) + ".png", LevelPicture(moods[i]));
    }
}

}  // namespace zv::assetgen
