#pragma once

#include <array>
#include <cstdint>

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/vb/runtime_error.h"
#include "play/board_geometry.h"
#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv {

/// @brief A fixed-size array of the board, indexed (column, row) from 0 to 20; any other index
/// is error 9 (Subscript out of range), as the board arrays' bounds are.
template <class T>
class BoardArray {
public:
    static constexpr int kSize = 21;
    T& operator()(int column, int row) { return cells_[Index(column, row)]; }
    const T& operator()(int column, int row) const { return cells_[Index(column, row)]; }

private:
    static std::size_t Index(int column, int row) {
        if (column < 0 || column >= kSize || row < 0 || row >= kSize) {
            throw vb::RuntimeError(vb::ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<std::size_t>(row) * std::size_t{kSize} +
               static_cast<std::size_t>(column);
    }
    std::array<T, std::size_t{kSize} * kSize> cells_{};
};

/// @brief A fixed-size array indexed from 0 to N - 1; any other index is error 9.
template <class T, int N>
class CheckedArray {
public:
    T& operator()(int i) { return items_[Index(i)]; }
    const T& operator()(int i) const { return items_[Index(i)]; }

private:
    static std::size_t Index(int i) {
        if (i < 0 || i >= N) throw vb::RuntimeError(vb::ErrorNumber::SubscriptOutOfRange);
        return static_cast<std::size_t>(i);
    }
    std::array<T, N> items_{};
};

/// The board: cell codes (see play/board_cells.h), reveal countdowns, animation frames and the
/// chimney's stack.
struct BoardState {
    BoardArray<std::int32_t> Board;
    BoardArray<double> Reveal;  ///< ms the cell stays uncovered; 0 or less: covered
    BoardArray<std::int32_t> AnimFrame;
    CheckedArray<std::int32_t, 51> ChimneyBalls;  ///< entry 0 is the bottom ball
};

/// The ball the player holds, at rest or in flight, in field pixels.
struct PlayerBall {
    std::int32_t BallColor = -1;
    std::int32_t BallFrame = 0;
    double BallX = 0;
    double BallY = 0;
    double BallW = 0;
    double BallH = 0;
    double AimX = 0;  ///< aim vector, positive to the right
    double AimY = 0;  ///< positive upward
    bool BallReady = false;
};

/// The thrown ball after it leaves the player: flight, bounce and drop into the chimney.
struct ThrowState {
    std::int32_t TargetCol = 0;
    std::int32_t TargetRow = 0;
    float TargetX = 0;
    float TargetY = 0;
    bool BallFlying = false;
    std::int32_t GroupSize = 0;
    bool LastHit = false;
    bool Bouncing = false;
    bool Dropping = false;
    std::int32_t DropX = 0;
    std::int32_t DropY = 0;
    std::int32_t DropColor = 0;
    /// Colour of the target of the last miss: the colour of the ball that drops for it, even
    /// when a later throw has aimed elsewhere in the meantime.
    std::int32_t MissedColor = 0;
};

/// The time marks of the play screen: readings of the 32-bit millisecond clock (differences are
/// taken wrap-safe, as signed 32-bit numbers), except FrameTime, which from the clock step on
/// holds the elapsed play time.
struct GameClock {
    std::uint32_t RevealTick = 0;
    std::uint32_t ExplodeTick = 0;
    std::uint32_t ClockBase = 0;
    std::uint32_t PauseTick = 0;
    std::uint32_t ExplodeNow = 0;
    std::uint32_t FrameTime = 0;
    std::uint32_t AnimTick = 0;
};

/// The frame pacing: a frame wait ends when more than FrameDelay ms have passed since the end
/// of the previous wait.
struct FramePacing {
    std::uint32_t FrameStart = 0;
};

/// @brief The play screen: the play field, the chimney beside it, the head-up display, the
/// hidden pictures the frames are composed from and the end-of-game pictures; the board, the
/// rules, the play loop and the input of a game.
class Game final : public forms::Form {
public:
    Game(GameContext& context, Screens& screens);

    /// Starts a new game. Without a running play loop it runs the loop and returns when the
    /// loop ends; with one running it sets the new game up and returns at once.
    void NewGame();
    /// The key handler: Esc pauses and resumes, X leaves the game, N starts a new one; every
    /// key beeps. A key held down acts and beeps once: its repeats do nothing. The pause menu
    /// calls it with 80 and 88, and hands it Esc, N and X.
    void Form_KeyDown(int& keyCode, int shift) override;
    /// The resume steps of Esc while paused (also the pause menu's "Resume Game").
    void ResumeGame();
    /// The layout pass: head-up display, field, chimney, buffers, the initial aim and the board
    /// geometry, from the form's inner size.
    void Form_Activate() override;
    /// Composes the background scene (back wall, floor, side walls, edges) into `background`.
    void paintbg();  // the game's own name, in its own case

    // The visible play area and the chimney.
    forms::PictureBox field{*this};
    forms::PictureBox chimney{*this};
    // Off-screen pictures: the frame being composed, the chimney buffers, the background scene.
    forms::PictureBox backbuf{*this};
    forms::PictureBox chimneygb{*this};
    forms::PictureBox chimneybackbuf{*this};
    forms::PictureBox background{*this};
    // Sprite and picture sources.
    forms::PictureBox Brick{*this};
    forms::PictureBox ballset{*this};
    forms::PictureBox ballsetbw{*this};
    forms::PictureBox ball{*this};
    forms::PictureBox ballmask{*this};
    forms::PictureBox explozion{*this};
    forms::PictureBox explozionbw{*this};
    forms::PictureBox chimneybg{*this};
    // The head-up display: four caption and value pairs and the hint line.
    forms::Label Label1{*this};
    forms::Label Label2{*this};
    forms::Label Label3{*this};
    forms::Label Label4{*this};
    forms::Label Label5{*this};
    forms::Label Label6{*this};
    forms::Label Label8{*this};
    forms::Label Label9{*this};
    forms::Label Label7{*this};
    // The end-of-game pictures, in front of everything.
    forms::PictureBox losepict{*this};
    forms::PictureBox winpict{*this};

    // The state of the game, open to tests and to the screens that read it.
    BoardState board;
    PlayerBall player;
    ThrowState thrown;
    GameClock clock;
    FramePacing pacing;
    BoardGeometry geometry;
    /// Whether the play loop is running (it never runs inside itself).
    bool LoopRunning() const { return loopRunning_; }
    /// Whether a release over a covered ball would start a throw now: a ball in hand and none
    /// in flight, the game not paused, and the top-left cell covered (its countdown holds
    /// every throw back while it runs: the opening reveal, or a miss on that cell).
    bool ThrowCanStart() const;

    // Handlers bound to the controls' events (public so that tests can drive them directly).
    void field_MouseMove(int button, int shift, float x, float y);
    void field_MouseUp(int button, int shift, float x, float y);
    void losepict_Click();
    void winpict_Click();

    /// One frame of play.
    void FrameStep();
    /// Hands the player a new ball of a colour still on the board.
    void NextBall();
    /// Marks the connected group of balls of BallColor around the cell as exploding; returns
    /// its size.
    std::int32_t ExplodeGroup(double column, double row);
    /// Fills a new board with random balls and counts them.
    void FillBoard();

private:
    void DesignLabel(forms::Label& label, const char* caption, double points, double width,
                     double height);
    void DesignSource(forms::PictureBox& box, const char* picture);

    // ---- The play loop, input, layout, scene and end pictures (game_loop.cpp, game_input.cpp,
    // game_layout.cpp, background_scene.cpp, end_pictures.cpp): private helpers go here. ----
    void GameLoop();
    void FrameWait();
    void ExitToMenu();
    void DesignEndPicture(forms::PictureBox& box, const char* picture);
    // The opening of the loop: the first frame, the chimney and the clock label.
    void OpenLoop();
    bool LoopOver() const;
    void PauseGame();
    // Copies of the composed pictures onto the visible field and chimney.
    void ShowFrame();
    void ShowChimney();
    void DrawEmptyChimney();
    void LayoutLabels(double width, double height);
    void LayoutFieldAndChimney(double width, double height);
    void SetBoardGeometry();
    void PaintEdges(double sw, double sh);

    // ---- The board, the frame step and the drawing (game_board.cpp, frame_step.cpp,
    // frame_drawing.cpp): private helpers go here. ----
    // The pictures and numbers a frame draws with, read once at the start of each frame step.
    struct DrawInputs {
        gdi::Surface frame;  // backbuf
        gdi::Surface scene;  // background
        gdi::Surface brick;
        gdi::Surface balls;
        gdi::Surface ballMasks;
        gdi::Surface explosions;
        gdi::Surface explosionMasks;
        gdi::Surface dot;
        gdi::Surface dotMask;
        double fieldW = 0;  // the field's inner size in pixels
        double fieldH = 0;
        double setLayout = 0;
        double setBallW = 0;
        double setBallH = 0;
        double explodeTime = 0;
    };
    // depth: 1 for the hit cell, one more for each ball entered from another.
    std::int32_t MarkGroup(int column, int row, int depth);
    int SetColorCount() const;
    std::int16_t& ColorCountOf(int color);
    std::int32_t RandomFrame();

    void ReadDrawInputs();
    void LostStateFrame();
    void WonStateFrame();
    void PlayFrame();
    void DrawAndCountDownCells();
    void CountDownExplosion(std::int32_t& code, std::uint32_t since);
    void RedrawAnimation(bool withBallFrame);
    void WritePlayClock();
    void FlightStep();
    void ResolveArrival();
    void ResolveHit();
    void ResolveMiss();
    void ApplyBonus(std::int32_t removals);
    void FinishEarlierBall();
    void BounceStep();
    void DropStep();
    void StackBall(std::int32_t color);

    void CopySceneToFrame();
    void DrawCoveredCell(int column, int row);
    void DrawUncoveredCell(int column, int row);
    void DrawExplodingCell(int column, int row);
    void DrawAimLine();
    void DrawAimDot(double centreX, double centreY, double offset, double size);
    void DrawBallSprite(gdi::Surface target, std::int32_t color, std::int32_t frame, double left,
                        double top, double width, double height);
    void DrawChimneyBall(gdi::Surface target, std::int32_t color, std::int32_t frame, int slot);
    void PaintChimneyStack();
    void CopyChimneyPicture(forms::PictureBox& source, forms::PictureBox& target);
    void PlaceEndPicture(forms::PictureBox& picture);

    DrawInputs draw_;
    bool winSoundDue_ = false;  // set by the hit that clears the board

    GameContext& context_;
    Screens& screens_;
    bool loopRunning_ = false;
};

}  // namespace zv
