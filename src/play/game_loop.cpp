#include "platform/clock.h"
#include "platform/gdi/blit.h"
#include "platform/picture.h"
#include "platform/vb/numbers.h"
#include "play/game.h"

namespace zv {

namespace {

// Keeps the loop's flag set for the loop's lifetime, also while an error or End unwinds it.
class LoopFlag {
public:
    explicit LoopFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoopFlag() { flag_ = false; }
    LoopFlag(const LoopFlag&) = delete;
    LoopFlag& operator=(const LoopFlag&) = delete;

private:
    bool& flag_;
};

// A picture box's inner size in whole pixels.
int WholeWidth(const forms::PictureBox& box) {
    return vb::CLng(box.ScaleWidth());
}
int WholeHeight(const forms::PictureBox& box) {
    return vb::CLng(box.ScaleHeight());
}

}  // namespace

void Game::NewGame() {
    SharedRecords& records = context_.records;
    GameFlags& flags = records.flags;
    GameCounters& counters = records.counters;

    Form_Activate();
    ballset.SetPicture(LoadPicture(records.ballSet.BallSetFile));
    ballsetbw.SetPicture(LoadPicture(records.ballSet.BallSetMaskFile));
    context_.random.Randomize(context_.app.GetClock());
    FillBoard();
    counters.ChimneyCount = 0;
    DrawEmptyChimney();
    Label6.SetCaption("0");
    Label9.SetCaption("0");
    NextBall();
    thrown.Dropping = false;
    thrown.Bouncing = false;
    thrown.BallFlying = false;
    // The new game runs at once: the pause menu of the old one goes.
    if (flags.Paused) screens_.PauseMenuForm().Hide();
    flags.Paused = false;
    flags.GameActive = true;
    flags.NamePending = false;
    counters.Moves = 0;
    counters.Matches = 0;
    counters.BonusCounter = 0;
    counters.Score = 0;
    Label2.SetCaption("0");
    if (flags.BgChanged) {
        paintbg();
        flags.BgChanged = false;
    }
    clock.RevealTick = context_.app.Now();
    clock.ClockBase = context_.app.Now();
    clock.AnimTick = clock.ClockBase;

    // The loop never runs inside itself: a running one goes on with the new game.
    if (loopRunning_) {
        OpenLoop();
    } else {
        GameLoop();
    }
}

void Game::GameLoop() {
    const LoopFlag running(loopRunning_);
    forms::Application& app = context_.app;
    const GameFlags& flags = context_.records.flags;

    app.DoEvents();
    OpenLoop();
    for (;;) {
        app.DoEvents();
        // A handler of this pumping that ended the game (X, a qualifying win) ends the loop
        // here, so no frame is composed for a game that is over.
        if (LoopOver()) break;
        if (!flags.Paused) {
            FrameStep();
            FrameWait();
            ShowFrame();
        } else {
            screens_.PauseMenuForm().Show();
            // Nothing changes while paused until an event comes: sleep until one does.
            app.WaitForEvents();
        }
        if (LoopOver()) break;
    }
}

bool Game::LoopOver() const {
    const GameFlags& flags = context_.records.flags;
    return !flags.GameActive || flags.NamePending;
}

void Game::OpenLoop() {
    FrameStep();
    ShowChimney();
    Label4.SetCaption("00:00");
}

void Game::FrameWait() {
    forms::Application& app = context_.app;
    const std::int32_t delay = context_.records.settings.FrameDelay;
    const std::int32_t elapsed = ElapsedMs(app.Now(), pacing.FrameStart);
    // A mark that reads as later than now is more than 2^31 ms old (the 0 of the program's
    // start on a clock past 2^31): long past, so there is nothing to wait for.
    if (elapsed >= 0 && elapsed <= delay) {
        app.WaitUntil(pacing.FrameStart + static_cast<std::uint32_t>(delay) + 1u);
    }
    pacing.FrameStart = app.Now();
}

void Game::ExitToMenu() {
    context_.records.flags.GameActive = false;
    // Paused stays set until the next game, but its menu does not stand over the main menu.
    if (context_.records.flags.Paused) screens_.PauseMenuForm().Hide();
    screens_.MainMenuForm().Show();
    Hide();
}

void Game::ShowFrame() {
    gdi::BitBlt(field.Hdc().surface, 0, 0, WholeWidth(field), WholeHeight(field),
                backbuf.Hdc().surface, 0, 0, gdi::Rop::SrcCopy);
}

void Game::ShowChimney() {
    gdi::BitBlt(chimney.Hdc().surface, 0, 0, WholeWidth(chimney), WholeHeight(chimney),
                chimneygb.Hdc().surface, 0, 0, gdi::Rop::SrcCopy);
}

void Game::DrawEmptyChimney() {
    // The whole 128 x 512 tube picture, stretched over the chimney's inner size.
    gdi::StretchBlt(chimneygb.Hdc().surface, 0, 0, WholeWidth(chimney), WholeHeight(chimney),
                    chimneybg.Hdc().surface, 0, 0, 128, 512, gdi::Rop::SrcCopy);
}

}  // namespace zv
