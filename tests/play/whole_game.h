#pragma once

// Whole games as data. A row names a scripted user's steps and what the run must end with: the
// game's end (won or lost, the counters, the play clock), the sounds, and what the settings and
// high-score files hold afterwards. Each row runs the whole program as main does (RunProgram),
// from the start-up on the headless backend and its own copy of the generated program folder,
// driven by input events only: clicks at the controls' screen positions, keys and typed
// text.
//
// The script: steps separated by ';'. The user looks at the screen every 100 ms. A step that
// acts ends the look, and the next step runs at the next look; "wait MS" instead makes the next
// look come MS ms after the previous one. A step that waits for something looks again every
// 100 ms, for 180 s at most. Steps that only watch run on in the same look.
//
//   wait MS          the user waits MS ms
//   click CAPTION    waits for a button of that caption on the active screen, clicks its middle
//   click win        waits for the win picture (or "game over": the game-over picture), checks
//                    that it stands centred, notes the game's end and clicks its middle
//   see win          the same without the click ("see game over" too)
//   hit [N|*]        N throws (1 by default; * until the board is empty) at a covered ball of the
//                    colour in hand, each as soon as a throw can start
//   miss [N|*]       N throws (* until the chimney is full) at a covered ball of another colour,
//                    each once the ball thrown before has come to rest (in the chimney)
//   throw C,R        a throw at covered cell (C, R) as soon as a throw can start
//   settle           waits until a throw can start and no ball bounces or drops
//   aim C,R          the pointer moves to the centre of cell (C, R), on the board or beyond it
//   key NAME         presses and releases a key: Esc, Enter, Space, Tab, Backspace, Left, Up,
//                    Right, Down, or a letter or digit
//   type TEXT        types the text (the rest of the step)
//   close            the user closes the window
//   screen NAME      checks the screen shown: menu, game, paused, name entry, table
//   fresh            checks that a game has just started: counters, labels and play clock at
//                    zero, its clock started by the last click or key
//
// When every step has run, the user walks away: a second later the input runs out, which ends
// the program without saving.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/frm_hscore.h"
#include "frontend/game_screens.h"
#include "frontend/hscore.h"
#include "frontend/meniu_principal.h"
#include "frontend/pause_menu.h"
#include "frontend/screen_button.h"
#include "game_script.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/file_bytes.h"
#include "support/play_state.h"
#include "support/program_copy.h"
#include "support/test_folder.h"

namespace zv::testing_support {

// ---- A row ---------------------------------------------------------------------------------

enum class Outcome { None, Won, Lost };

inline const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::None:
            break;
    }
    return "no end picture";
}

/// The game's end as its end picture first shows it; for a run without one, the counters and
/// the play clock as the run leaves them.
struct GameEnd {
    Outcome outcome = Outcome::None;
    int score = 0;
    int moves = 0;
    int matches = 0;
    int chimney = 0;
    const char* clock = "00:00";
};

/// What the settings and high-score files hold after the run.
struct SavedFiles {
    /// False: both files exactly as they were before the run. True: the settings as the program
    /// held them and the table as it was, with the game's new row when rank is above 0.
    bool saved = false;
    int rank = 0;
    const char* name = "";
};
inline constexpr SavedFiles kFilesUntouched{};

struct GameRow {
    const char* name = "";
    /// The clock when the program starts; with the times of the steps it decides the board.
    std::uint32_t startMs = 1000;
    /// The difficulty written into the settings file before the start; 0 keeps the build's.
    int difficulty = 0;
    /// When above 0, the table's scores are written before the start to run from this one in
    /// row 10 up by 100 a row.
    int lowestScore = 0;
    const char* script = "";
    GameEnd end;
    /// Sounds counted over the whole run: "switch 21, explosion02 28".
    const char* counted = "";
    /// Every other sound requested, in order: "NewGame win back buton".
    const char* inOrder = "";
    SavedFiles files;

    friend void PrintTo(const GameRow& row, std::ostream* os) { *os << row.name; }
};

// ---- The script ----------------------------------------------------------------------------

struct Step {
    enum class Kind {
        Wait,
        Click,
        See,
        Hit,
        Miss,
        Throw,
        Settle,
        Aim,
        Key,
        Type,
        Close,
        Screen,
        Fresh
    };
    static constexpr int kAll = -1;

    Kind kind = Kind::Wait;
    std::string text;  // as written
    std::string what;  // caption, text or screen
    int count = 1;     // throws, or kAll
    int a = 0;         // wait ms, key code, or the cell's column
    int b = 0;         // the cell's row
};

inline std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

inline std::optional<int> WholeNumber(std::string_view s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

inline std::optional<int> KeyCode(std::string_view name) {
    using namespace backend;
    static const std::map<std::string_view, int> kNames = {{"Backspace", kKeyBackspace},
                                                           {"Tab", kKeyTab},
                                                           {"Enter", kKeyEnter},
                                                           {"Esc", kKeyEscape},
                                                           {"Space", kKeySpace},
                                                           {"Left", kKeyLeft},
                                                           {"Up", kKeyUp},
                                                           {"Right", kKeyRight},
                                                           {"Down", kKeyDown}};
    if (const auto found = kNames.find(name); found != kNames.end()) return found->second;
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        return name[0];
    }
    return std::nullopt;
}

/// The steps of a script; on a mistake, nothing and the reason in error.
inline std::optional<std::vector<Step>> ParseScript(std::string_view script, std::string& error) {
    std::vector<Step> steps;
    while (!script.empty()) {
        const std::size_t end = std::min(script.find(';'), script.size());
        const std::string_view text = Trimmed(script.substr(0, end));
        script.remove_prefix(std::min(end + 1, script.size()));
        if (text.empty()) continue;

        Step step;
        step.text = std::string(text);
        std::string_view word = text.substr(0, std::min(text.find(' '), text.size()));
        std::string_view rest = Trimmed(text.substr(word.size()));
        if ((word == "hit*" || word == "miss*") && rest.empty()) {
            word.remove_suffix(1);
            rest = "*";
        }
        const auto fail = [&](const char* why) {
            error = "step " + std::to_string(steps.size() + 1) + " '" + step.text + "': " + why;
            return std::nullopt;
        };
        const auto cell = [&]() {
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) return false;
            const auto c = WholeNumber(Trimmed(rest.substr(0, comma)));
            const auto r = WholeNumber(Trimmed(rest.substr(comma + 1)));
            if (!c || !r) return false;
            step.a = *c;
            step.b = *r;
            return true;
        };
        using Kind = Step::Kind;
        if (word == "wait") {
            const auto ms = WholeNumber(rest);
            if (!ms || *ms < 0) return fail("wait takes a number of ms");
            step.kind = Kind::Wait;
            step.a = *ms;
        } else if (word == "click" || word == "see") {
            if (rest.empty()) return fail("what?");
            step.kind = word == "click" ? Kind::Click : Kind::See;
            step.what = std::string(rest);
        } else if (word == "hit" || word == "miss") {
            step.kind = word == "hit" ? Kind::Hit : Kind::Miss;
            if (rest == "*") {
                step.count = Step::kAll;
            } else if (!rest.empty()) {
                const auto n = WholeNumber(rest);
                if (!n || *n < 1) return fail("takes a count or *");
                step.count = *n;
            }
        } else if (word == "throw" || word == "aim") {
            step.kind = word == "throw" ? Kind::Throw : Kind::Aim;
            if (!cell()) return fail("takes a cell: column,row");
        } else if (word == "settle" || word == "close" || word == "fresh") {
            if (!rest.empty()) return fail("takes nothing");
            step.kind = word == "settle"  ? Kind::Settle
                        : word == "close" ? Kind::Close
                                          : Kind::Fresh;
        } else if (word == "key") {
            const auto code = KeyCode(rest);
            if (!code) return fail("unknown key");
            step.kind = Kind::Key;
            step.a = *code;
        } else if (word == "type") {
            step.kind = Kind::Type;
            step.what = std::string(rest);
        } else if (word == "screen") {
            static constexpr std::string_view kScreens[] = {"menu", "game", "paused", "name entry",
                                                            "table"};
            if (std::find(std::begin(kScreens), std::end(kScreens), rest) == std::end(kScreens)) {
                return fail("unknown screen");
            }
            step.kind = Kind::Screen;
            step.what = std::string(rest);
        } else {
            return fail("unknown step");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// ---- The program ---------------------------------------------------------------------------

/// A program folder of the test's own, copied from the generated files, as a row sets it up.
inline std::filesystem::path CopyProgramFolder(const GameRow& row) {
    std::filesystem::path root =
        testing_support::CopyProgramFolder(testing_support::TestFolder() / "Zarvellion");
    if (row.difficulty > 0) {
        Settings settings;
        ReadSettingsFile(root / "Zarvellion.cfg", settings);
        settings.Difficulty = static_cast<std::int16_t>(row.difficulty);
        testing_support::WriteBytes(root / "Zarvellion.cfg", SettingsFileText(settings));
    }
    if (row.lowestScore > 0) {
        HighScores table;
        ReadHighScoreFile(root / "Zarvellion.hs", table);
        for (int k = 1; k <= 10; ++k) table.HsScore(k) = row.lowestScore + 100 * (10 - k);
        testing_support::WriteBytes(root / "Zarvellion.hs", HighScoreFileText(table));
    }
    return root;
}

/// The whole program on a 1024 x 768 headless screen, as main makes it, on the looking backend.
struct WholeProgram {
    WholeProgram(const std::filesystem::path& folder, std::uint32_t startMs)
        : headless(1024, 768, startMs),
          looks(headless),
          app(looks),
          context(app, folder),
          screens(context) {}

    /// Runs the program as main does, through what is scripted: its exit code.
    int Run() {
        return RunProgram(app, [this]() -> forms::Form& { return screens.Menu(); });
    }

    SharedRecords& Records() { return context.records; }
    Game& Play() { return screens.GameForm(); }

    backend::HeadlessBackend headless;
    LookingBackend looks;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

// ---- The scripted user ---------------------------------------------------------------------

/// What the user saw when the game's end picture first showed, with what the game counted.
struct SeenEnd {
    Outcome outcome = Outcome::None;
    GameCounters counters;
    std::string clock;
    std::string scoreLabel;
    std::string matchesLabel;
    std::string movesLabel;
    int throws = 0;       // the script's throws in that game
    int balls = 0;        // the balls on its board before the first throw
    long explosions = 0;  // "explosion02" sounds in that game
    long misses = 0;      // "smash01" sounds in that game
    // The play time between the last look that saw a ball on the board and the first that saw
    // none, in ms; -1 when no hit step saw the board cleared.
    std::int32_t finalHitFrom = -1;
    std::int32_t finalHitTo = -1;
};

/// @brief Plays a row's script on a whole program, one look at a time.
class ScriptedUser {
public:
    static constexpr std::uint32_t kLookEvery = 100;
    static constexpr std::int32_t kGiveUpAfter = 180000;
    static constexpr std::uint32_t kWalkAway = 1000;

    ScriptedUser(std::string row, std::vector<Step> steps, WholeProgram& program)
        : row_(std::move(row)), steps_(std::move(steps)), program_(program) {}

    /// The first look comes as soon as the program takes input.
    void Start() {
        program_.looks.At(program_.app.Now(), [this] { Look(); });
    }

    /// The step the user stopped at, if the script did not run to its end.
    std::optional<std::string> Unfinished() const {
        // A script that stopped has said why.
        if (stopped_ || next_ >= steps_.size()) return std::nullopt;
        return "the program ended before " + Where(next_);
    }
    /// The game's end as its end picture first showed it; without one, the game as it is now.
    SeenEnd Seen() {
        if (end_) return *end_;
        return Snapshot(Outcome::None);
    }

private:
    enum class Result {
        Done,     // finished without acting: the next step runs in this look
        Acted,    // finished by acting: the next step runs at the next look
        Again,    // acted, with more to do at the next look
        Waiting,  // nothing to do yet: looks again
        Failed,   // the script cannot go on
    };

    std::uint32_t Now() const { return program_.app.Now(); }
    Game& Play() { return program_.Play(); }
    SharedRecords& Records() { return program_.Records(); }

    std::string Where(std::size_t index) const {
        return "step " + std::to_string(index + 1) + " '" + steps_[index].text + "'";
    }
    std::string Here() const { return "row " + row_ + ", " + Where(next_); }

    void LookAfter(std::uint32_t delay) {
        program_.looks.At(Now() + delay, [this] { Look(); });
    }
    void Stop() {
        stopped_ = true;
        program_.headless.At(Now(), backend::EndOfInput{});
    }

    void Look() {
        if (stopped_) return;
        while (next_ < steps_.size()) {
            const Step& step = steps_[next_];
            if (step.kind == Step::Kind::Wait) {
                ++next_;
                LookAfter(static_cast<std::uint32_t>(step.a));
                return;
            }
            why_.clear();
            Result result;
            {
                SCOPED_TRACE(Here());
                result = Run(step);
            }
            switch (result) {
                case Result::Waiting:
                    if (!waitingSince_) waitingSince_ = Now();
                    if (ElapsedMs(Now(), *waitingSince_) > kGiveUpAfter) {
                        ADD_FAILURE() << Here() << ": still waiting after 180 s: " << why_;
                        Stop();
                        return;
                    }
                    LookAfter(kLookEvery);
                    return;
                case Result::Again:
                    waitingSince_.reset();
                    LookAfter(kLookEvery);
                    return;
                case Result::Failed:
                    ADD_FAILURE() << Here() << ": " << why_;
                    Stop();
                    return;
                case Result::Acted: {
                    Advance();
                    std::uint32_t delay = kLookEvery;
                    if (next_ < steps_.size() && steps_[next_].kind == Step::Kind::Wait) {
                        delay = static_cast<std::uint32_t>(steps_[next_].a);
                        ++next_;
                    }
                    LookAfter(delay);
                    return;
                }
                case Result::Done:
                    Advance();
                    break;
            }
        }
        // Every step has run: the user walks away.
        program_.headless.At(Now() + kWalkAway, backend::EndOfInput{});
    }
    void Advance() {
        ++next_;
        done_ = 0;
        waitingSince_.reset();
    }
    Result Wait(std::string why) {
        why_ = std::move(why);
        return Result::Waiting;
    }
    Result Fail(std::string why) {
        why_ = std::move(why);
        return Result::Failed;
    }

    Result Run(const Step& step) {
        using Kind = Step::Kind;
        switch (step.kind) {
            case Kind::Click:
            case Kind::See:
                return ClickOrSee(step.what, step.kind == Kind::Click);
            case Kind::Hit:
            case Kind::Miss:
                return Throws(step.kind == Kind::Hit, step.count);
            case Kind::Throw:
                return ThrowAtCell(step.a, step.b);
            case Kind::Settle:
                return Settled() ? Result::Done : Wait("the ball in hand is not at rest");
            case Kind::Aim: {
                const auto [x, y] = Play().geometry.CellCentre(step.a, step.b);
                const gdi::Point p = FieldScreenPoint(Play(), x, y);
                program_.headless.At(Now(), backend::MouseMove{p.x, p.y, 0, 0});
                return Result::Acted;
            }
            case Kind::Key:
                program_.headless.At(Now(), backend::KeyDown{step.a, 0, false});
                program_.headless.At(Now(), backend::KeyUp{step.a, 0});
                lastAction_ = Now();
                return Result::Acted;
            case Kind::Type:
                TypeText(step.what);
                return Result::Acted;
            case Kind::Close:
                program_.headless.At(Now(), backend::Quit{});
                return Result::Acted;
            case Kind::Screen:
                CheckScreen(step.what);
                return Result::Done;
            case Kind::Fresh:
                CheckFreshGame();
                return Result::Done;
            case Kind::Wait:
                break;
        }
        return Fail("not a step to run");
    }

    void ClickAt(gdi::Point p) {
        program_.headless.At(Now(), backend::MouseMove{p.x, p.y, 0, 0});
        program_.headless.At(Now(), backend::MouseDown{p.x, p.y, backend::kLeftButton, 0, 1});
        program_.headless.At(Now(), backend::MouseUp{p.x, p.y, backend::kLeftButton, 0});
        lastAction_ = Now();
    }

    void TypeText(std::string_view text) {
        // One event per character, as a keyboard delivers it: a UTF-8 sequence stays whole.
        while (!text.empty()) {
            std::size_t length = 1;
            while (length < text.size() &&
                   (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) {
                ++length;
            }
            program_.headless.At(Now(), backend::TextInput{std::string(text.substr(0, length))});
            text.remove_prefix(length);
        }
        lastAction_ = Now();
    }

    Result ClickOrSee(const std::string& what, bool click) {
        if (what == "win" || what == "game over") {
            Game& game = Play();
            forms::PictureBox& picture = what == "win" ? game.winpict : game.losepict;
            if (!game.Visible() || !picture.Visible())
                return Wait("the " + what + " picture is not shown");
            EXPECT_DOUBLE_EQ(picture.Left(), (game.ScaleWidth() - picture.Width()) / 2)
                << "the " << what << " picture stands centred";
            EXPECT_DOUBLE_EQ(picture.Top(), (game.ScaleHeight() - picture.Height()) / 2)
                << "the " << what << " picture stands centred";
            NoteEnd(what == "win" ? Outcome::Won : Outcome::Lost);
            if (!click) return Result::Done;
            ClickAt(ControlCentre(picture));
            return Result::Acted;
        }
        forms::Form* form = program_.app.ActiveForm();
        if (form == nullptr) return Wait("no screen is active");
        for (forms::Control* control : form->Controls()) {
            const auto* button = dynamic_cast<const ScreenButton*>(control);
            if (button == nullptr || !button->Visible() || !button->Enabled()) continue;
            if (button->Caption() != what) continue;
            if (!click) return Result::Done;
            ClickAt(ControlCentre(*button));
            return Result::Acted;
        }
        return Wait("no button '" + what + "' on the " + ScreenName(form));
    }

    // By their kinds: asking the screens for a form would make one the program has not made.
    static std::string ScreenName(const forms::Form* form) {
        if (dynamic_cast<const MeniuPrincipal*>(form) != nullptr) return "main menu";
        if (dynamic_cast<const Game*>(form) != nullptr) return "play screen";
        if (dynamic_cast<const PauseMenu*>(form) != nullptr) return "pause menu";
        if (dynamic_cast<const frmHscore*>(form) != nullptr) return "name entry";
        if (dynamic_cast<const Hscore*>(form) != nullptr) return "high-score table";
        return "screen captioned '" + form->Caption() + "'";
    }

    // ---- Throws ----

    bool InPlay() {
        const GameFlags& flags = Records().flags;
        return flags.GameActive && !flags.NamePending && Play().Visible() && Play().LoopRunning();
    }
    // A release now would start a throw: a ball in hand and at rest, the opening reveal over.
    bool CanThrow() { return InPlay() && Play().ThrowCanStart(); }
    bool Settled() { return CanThrow() && !Play().thrown.Bouncing && !Play().thrown.Dropping; }
    int BallsLeft() { return testing_support::BallsLeft(Records()); }
    int ColorLeft(int color) {
        if (color < 0 || color >= static_cast<int>(Records().counters.ColorCount.size())) return 0;
        return Records().counters.ColorCount.at(static_cast<std::size_t>(color));
    }
    bool ChimneyFull() {
        return Records().counters.ChimneyCount >= Records().levelParams.ChimneyCapacity;
    }

    std::optional<Cell> Target(bool matching) {
        return FirstCoveredBall(Play(), Records().levelParams.BoardSize, matching);
    }

    Result Throws(bool hits, int count) {
        const bool all = count == Step::kAll;
        const std::int32_t played = ElapsedMs(Now(), Play().clock.ClockBase);
        if (BallsLeft() > 0) {
            playedWithBalls_ = played;
        } else if (game_.finalHitTo < 0) {
            game_.finalHitFrom = playedWithBalls_;
            game_.finalHitTo = played;
        }
        if (hits && BallsLeft() == 0) {
            if (all) return Result::Done;
            return Fail("the board is empty after " + std::to_string(done_) + " hits");
        }
        if (!hits && ChimneyFull()) {
            if (all) return Result::Done;
            return Fail("the chimney is full after " + std::to_string(done_) + " misses");
        }
        if (hits ? !CanThrow() : !Settled()) return Wait("no throw can start");
        const auto target = Target(hits);
        if (!target) {
            // Balls a miss uncovered are covered again in a while.
            if (hits && ColorLeft(Play().player.BallColor) == 0) {
                return Fail("no ball of the colour in hand on the board");
            }
            return Wait(hits ? "the balls of the colour in hand show"
                             : "no covered ball of another colour");
        }
        ThrowAt(target->c, target->r);
        ++done_;
        return (all || done_ < count) ? Result::Again : Result::Acted;
    }

    Result ThrowAtCell(int c, int r) {
        if (!CanThrow()) return Wait("no throw can start");
        const int n = Records().levelParams.BoardSize;
        if (r < 0 || r > n - 2 || c < 0 || c > n - 1 - r % 2)
            return Fail("the cell is off the board");
        if (!HoldsBall(Play().board.Board(c, r)) || !IsCovered(Play().board.Reveal(c, r))) {
            return Fail("the cell holds no covered ball");
        }
        ThrowAt(c, r);
        return Result::Acted;
    }

    void ThrowAt(int c, int r) {
        if (Records().counters.Moves == 0) {
            // The first throw of a game: what the game's end is measured from.
            game_ = SeenEnd{};
            game_.balls = BallsLeft();
            soundsAtStart_ = program_.headless.Sounds().size();
        }
        const auto [x, y] = Play().geometry.CellCentre(c, r);
        const gdi::Point p = FieldScreenPoint(Play(), x, y);
        program_.headless.At(Now(), backend::MouseMove{p.x, p.y, 0, 0});
        program_.headless.At(Now(), backend::MouseDown{p.x, p.y, backend::kLeftButton, 0, 1});
        program_.headless.At(Now(), backend::MouseUp{p.x, p.y, backend::kLeftButton, 0});
        ++game_.throws;
    }

    void NoteEnd(Outcome outcome) {
        if (!end_) end_ = Snapshot(outcome);
    }
    SeenEnd Snapshot(Outcome outcome) {
        const Game& game = Play();
        SeenEnd seen = game_;
        seen.outcome = outcome;
        seen.counters = Records().counters;
        seen.clock = game.Label4.Caption();
        seen.scoreLabel = game.Label2.Caption();
        seen.matchesLabel = game.Label9.Caption();
        seen.movesLabel = game.Label6.Caption();
        const auto& sounds = program_.headless.Sounds();
        const auto from =
            sounds.begin() + static_cast<std::ptrdiff_t>(std::min(soundsAtStart_, sounds.size()));
        seen.explosions = std::count(from, sounds.end(), "explosion02");
        seen.misses = std::count(from, sounds.end(), "smash01");
        return seen;
    }

    // ---- Watching ----

    void Expect(bool ok, const std::string& what) {
        if (!ok) ADD_FAILURE() << Here() << ": " << what;
    }

    void CheckScreen(const std::string& name) {
        const GameFlags& flags = Records().flags;
        const forms::Form* active = program_.app.ActiveForm();
        Game& game = Play();
        GameScreens& screens = program_.screens;
        if (name == "menu") {
            Expect(active == &screens.Menu(), "the main menu is the active screen");
            Expect(screens.Menu().Visible(), "the main menu shows");
            Expect(!game.Visible(), "the play screen is hidden");
            Expect(!game.LoopRunning(), "no play loop runs");
            Expect(!flags.GameActive, "no game is open");
            Expect(!flags.NamePending, "no name is pending");
        } else if (name == "game") {
            Expect(active == &game, "the play screen is the active screen");
            Expect(game.Visible() && game.LoopRunning(), "the play screen shows, its loop running");
            Expect(flags.GameActive && !flags.Paused && !flags.NamePending,
                   "a game is being played");
            Expect(!screens.Menu().Visible(), "the main menu is hidden");
        } else if (name == "paused") {
            Expect(dynamic_cast<const PauseMenu*>(active) != nullptr,
                   "the pause menu is the active screen");
            Expect(game.Visible() && game.LoopRunning(), "the play screen shows, its loop running");
            Expect(flags.GameActive && flags.Paused, "the game is paused");
        } else if (name == "name entry") {
            Expect(dynamic_cast<const frmHscore*>(active) != nullptr,
                   "the name entry is the active screen");
            Expect(active != nullptr && active->Visible(), "the name entry shows");
            // The table is made before the name entry is shown over it.
            Expect(active == nullptr || screens.HighScoreTable().Visible(),
                   "the table shows behind it");
            Expect(!game.Visible() && !game.winpict.Visible(), "the play screen is hidden");
            Expect(!game.LoopRunning(), "the play loop has ended");
            Expect(flags.GameActive && flags.NamePending, "the game waits for its name");
        } else if (name == "table") {
            // The name entry, while it shows, stands over the table as the active screen.
            Expect(dynamic_cast<const Hscore*>(active) != nullptr,
                   "the table is the active screen");
            Expect(!game.Visible() && !game.LoopRunning(), "no play screen, no play loop");
            Expect(!flags.NamePending, "no name is pending");
        }
    }

    void CheckFreshGame() {
        Game& game = Play();
        const GameCounters& counters = Records().counters;
        Expect(!game.winpict.Visible() && !game.losepict.Visible(), "no end picture shows");
        Expect(game.Visible() && game.LoopRunning(), "the play loop runs");
        Expect(Records().flags.GameActive, "a game is open");
        Expect(game.clock.ClockBase == lastAction_, "the play clock started at " +
                                                        std::to_string(lastAction_) + ", not " +
                                                        std::to_string(game.clock.ClockBase));
        Expect(counters.Score == 0 && counters.Moves == 0 && counters.Matches == 0 &&
                   counters.ChimneyCount == 0,
               "the counters start at zero");
        Expect(game.Label2.Caption() == "0" && game.Label6.Caption() == "0" &&
                   game.Label9.Caption() == "0",
               "the score, moves and matches read 0");
        Expect(game.Label4.Caption() == "00:00",
               "the play clock reads 00:00, not " + game.Label4.Caption());
        Expect(program_.app.ActiveForm() == &game,
               "the play screen is in front (no table over it)");
    }

    std::string row_;
    std::vector<Step> steps_;
    WholeProgram& program_;
    std::size_t next_ = 0;
    int done_ = 0;  // throws of the current step
    bool stopped_ = false;
    std::optional<std::uint32_t> waitingSince_;
    std::string why_;
    std::uint32_t lastAction_ = 0;
    SeenEnd game_;
    std::size_t soundsAtStart_ = 0;
    std::int32_t playedWithBalls_ = 0;
    std::optional<SeenEnd> end_;
};

// ---- The checks ----------------------------------------------------------------------------

/// The differences between what a run gave and what its row expects, in the order found.
class Differences {
public:
    template <class Got, class Want>
    void Compare(const std::string& what, const Got& got, const Want& want) {
        if (got == want) return;
        std::ostringstream line;
        line << what << ": got " << got << ", want " << want;
        lines_.push_back(line.str());
    }
    void Add(std::string line) { lines_.push_back(std::move(line)); }

    /// One failure naming the row and its first difference, the others after it.
    void Report(const std::string& row) const {
        if (lines_.empty()) return;
        std::ostringstream message;
        message << "row " << row << ": first difference: " << lines_.front();
        for (std::size_t i = 1; i < lines_.size(); ++i) message << "\n  then: " << lines_[i];
        ADD_FAILURE() << message.str();
    }

private:
    std::vector<std::string> lines_;
};

/// The game's end against the row, and what every game's end must agree with: the head-up
/// display shows the counters, every throw of the script counted as a move, every exploded
/// ball as a match, the score is what the matches and misses give, a won game matched every
/// ball of its board and a lost one filled its chimney.
inline void CompareEnd(const GameRow& row, const SeenEnd& seen, const LevelParams& level,
                       Differences& d) {
    const GameEnd& want = row.end;
    d.Compare("outcome", OutcomeName(seen.outcome), std::string(OutcomeName(want.outcome)));
    d.Compare("Score", seen.counters.Score, want.score);
    d.Compare("Moves", seen.counters.Moves, want.moves);
    d.Compare("Matches", seen.counters.Matches, want.matches);
    d.Compare("chimney", seen.counters.ChimneyCount, want.chimney);
    d.Compare("play clock", seen.clock, std::string(want.clock));
    // A game left without an end picture: only when the script threw in it.
    if (seen.outcome == Outcome::None && seen.counters.Moves == 0) return;

    if (seen.outcome != Outcome::None) {
        d.Compare("score shown", seen.scoreLabel, vb::Str(seen.counters.Score));
        d.Compare("matches shown", seen.matchesLabel, vb::Str(seen.counters.Matches));
    }
    d.Compare("moves shown", seen.movesLabel, vb::Str(seen.counters.Moves));
    d.Compare("Moves against the script's throws", int{seen.counters.Moves}, seen.throws);
    d.Compare("Matches against the explosions heard", long{seen.counters.Matches}, seen.explosions);
    d.Compare("Score against the matches and misses", long{seen.counters.Score},
              long{seen.counters.Matches} * level.PointsPerBall - seen.misses * level.MissPenalty);
    if (seen.outcome == Outcome::None) return;
    if (seen.outcome == Outcome::Won) {
        d.Compare("Matches against the balls on the board", int{seen.counters.Matches}, seen.balls);
        // The play clock stops at the final hit.
        const int minutes =
            WholeNumber(std::string_view(seen.clock).substr(0, seen.clock.find(':'))).value_or(-1);
        const int seconds =
            WholeNumber(std::string_view(seen.clock).substr(seen.clock.find(':') + 1)).value_or(-1);
        const int shown = minutes * 60 + seconds;
        if (seen.finalHitTo >= 0 &&
            (shown < seen.finalHitFrom / 1000 || shown > seen.finalHitTo / 1000)) {
            d.Add("the play clock " + seen.clock + " is not the time of the final hit, between " +
                  std::to_string(seen.finalHitFrom) + " and " + std::to_string(seen.finalHitTo) +
                  " ms");
        }
        if (seen.counters.ChimneyCount >= level.ChimneyCapacity)
            d.Add("a won game with a full chimney");
    } else {
        d.Compare("a lost game's chimney against its capacity", seen.counters.ChimneyCount,
                  level.ChimneyCapacity);
    }
}

inline std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

/// The sounds against the row: the counted ones by number, every other one in order.
inline void CompareSounds(const GameRow& row, const std::vector<std::string>& sounds,
                          Differences& d) {
    std::map<std::string, long, std::less<>> counted;
    std::string_view list = row.counted;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(','), list.size());
        const std::string_view item = Trimmed(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
        const std::size_t space = item.rfind(' ');
        const auto n =
            space == std::string_view::npos ? std::nullopt : WholeNumber(item.substr(space + 1));
        if (!n) {
            d.Add("counted sounds: '" + std::string(item) + "' is not 'name count'");
            continue;
        }
        counted[std::string(Trimmed(item.substr(0, space)))] = *n;
    }
    for (const auto& [name, want] : counted) {
        d.Compare("'" + name + "' sounds", std::count(sounds.begin(), sounds.end(), name), want);
    }

    std::vector<std::string> got;
    for (const std::string& sound : sounds) {
        if (!counted.contains(sound)) got.push_back(sound);
    }
    std::vector<std::string> want;
    std::istringstream words{std::string(row.inOrder)};
    for (std::string word; words >> word;) want.push_back(word);
    if (got == want) return;
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    d.Add("sounds in order, at " + std::to_string(i + 1) + ": got '" +
          (i < got.size() ? got[i] : "nothing") + "', want '" +
          (i < want.size() ? want[i] : "nothing") + "' (got: " + Joined(got) + ")");
}

inline std::string Shown(const vb::Variant& v) {
    return v.IsText() ? "\"" + v.ToText() + "\"" : v.ToText();
}

/// The files after the run against the row: untouched, or saved with the game's new row at the
/// rank its score earns.
inline void CompareFiles(const GameRow& row, const std::filesystem::path& folder,
                         const std::string& tableBytes, const std::string& settingsBytes,
                         const HighScores& before, const SeenEnd& seen,
                         const Settings& settingsHeld, Differences& d) {
    const std::filesystem::path tableFile = folder / "Zarvellion.hs";
    const std::filesystem::path settingsFile = folder / "Zarvellion.cfg";
    if (!row.files.saved) {
        if (testing_support::ReadBytes(tableFile) != tableBytes)
            d.Add("the high-score file changed");
        if (testing_support::ReadBytes(settingsFile) != settingsBytes)
            d.Add("the settings file changed");
        return;
    }
    if (testing_support::ReadBytes(settingsFile) != SettingsFileText(settingsHeld)) {
        d.Add("the settings file does not hold the settings as the program held them");
    }
    Settings saved;
    ReadSettingsFile(settingsFile, saved);
    d.Compare("saved difficulty", saved.Difficulty, settingsHeld.Difficulty);
    d.Compare("saved sound", saved.SoundOn, settingsHeld.SoundOn);

    HighScores want = before;
    const int rank = row.files.rank;
    if (rank > 0) {
        const int score = seen.counters.Score;
        const double above = rank == 1 ? 1e300 : before.HsScore(rank - 1).ToNumber();
        if (!(before.HsScore(rank).ToNumber() <= score && score < above)) {
            d.Add("rank " + std::to_string(rank) + " is not where a score of " +
                  std::to_string(score) + " belongs");
        }
        for (int k = 10; k > rank; --k) {
            want.HsName(k) = before.HsName(k - 1);
            want.HsScore(k) = before.HsScore(k - 1);
            want.HsTime(k) = before.HsTime(k - 1);
            want.HsMoves(k) = before.HsMoves(k - 1);
            want.HsMatches(k) = before.HsMatches(k - 1);
        }
        want.HsName(rank) = row.files.name;
        want.HsScore(rank) = score;
        want.HsTime(rank) = seen.clock;
        want.HsMoves(rank) = seen.counters.Moves;
        want.HsMatches(rank) = seen.counters.Matches;
    }
    HighScores got;
    ReadHighScoreFile(tableFile, got);
    for (int k = 1; k <= 10; ++k) {
        const std::string at = "saved table row " + std::to_string(k) + " ";
        d.Compare(at + "name", Shown(got.HsName(k)), Shown(want.HsName(k)));
        d.Compare(at + "score", Shown(got.HsScore(k)), Shown(want.HsScore(k)));
        d.Compare(at + "time", Shown(got.HsTime(k)), Shown(want.HsTime(k)));
        d.Compare(at + "moves", Shown(got.HsMoves(k)), Shown(want.HsMoves(k)));
        d.Compare(at + "matches", Shown(got.HsMatches(k)), Shown(want.HsMatches(k)));
    }
}

/// Plays a row from the start-up to the program's end and checks everything it expects.
inline void PlayRow(const GameRow& row) {
    std::string error;
    const std::optional<std::vector<Step>> steps = ParseScript(row.script, error);
    ASSERT_TRUE(steps.has_value()) << "row " << row.name << ": " << error;

    const std::filesystem::path folder = CopyProgramFolder(row);
    const std::string tableBytes = testing_support::ReadBytes(folder / "Zarvellion.hs");
    const std::string settingsBytes = testing_support::ReadBytes(folder / "Zarvellion.cfg");
    HighScores tableBefore;
    ReadHighScoreFile(folder / "Zarvellion.hs", tableBefore);

    WholeProgram program(folder, row.startMs);
    ScriptedUser user(row.name, *steps, program);
    user.Start();
    const int exitCode = program.Run();

    EXPECT_EQ(exitCode, 0) << "row " << row.name;
    for (const backend::ShownMessage& message : program.headless.Messages()) {
        ADD_FAILURE() << "row " << row.name << ": the program showed \"" << message.text << "\"";
    }
    if (const auto unfinished = user.Unfinished())
        ADD_FAILURE() << "row " << row.name << ": " << *unfinished;

    const SeenEnd seen = user.Seen();
    Differences d;
    CompareEnd(row, seen, program.Records().levelParams, d);
    CompareSounds(row, program.headless.Sounds(), d);
    CompareFiles(row, folder, tableBytes, settingsBytes, tableBefore, seen,
                 program.Records().settings, d);
    d.Report(row.name);
}

}  // namespace zv::testing_support
