#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/frm_hscore.h"
#include "frontend/game_screens.h"
#include "frontend/hscore.h"
#include "frontend/meniu_principal.h"
#include "golden/golden.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/control_centre.h"

namespace zv::testing_support {

/// One row of the high-score table, as the tests write and expect it.
struct Row {
    vb::Variant name;
    vb::Variant score;
    vb::Variant time;
    vb::Variant moves;
    vb::Variant matches;
};

/// The whole program on a headless screen, on the quiet copy of the program folder the build
/// wrote (golden::QuietProgramFolder: its pictures coarsened, its files the same), started as
/// main starts it: the main menu's load step, then the menu shown.
class ScoresProgram {
public:
    explicit ScoresProgram(int width = 1024, int height = 768)
        : headless(width, height),
          app(headless),
          context(app, golden::QuietProgramFolder()),
          screens(context) {
        screens.Menu().Show();
        context.records.settings.SoundOn = true;  // the headless backend records what is asked
        app.DoEvents();
        headless.ClearSounds();
    }

    SharedRecords& Records() { return context.records; }
    HighScores& Table() { return context.records.highScores; }
    Hscore& TableScreen() { return screens.HighScoreTable(); }
    frmHscore& NameEntry() { return screens.NameEntry(); }
    MeniuPrincipal& Menu() { return screens.Menu(); }
    Game& Play() { return screens.GameForm(); }

    void SetRow(int k, const Row& row) {
        HighScores& t = Table();
        t.HsName(k) = row.name;
        t.HsScore(k) = row.score;
        t.HsTime(k) = row.time;
        t.HsMoves(k) = row.moves;
        t.HsMatches(k) = row.matches;
    }
    Row GetRow(int k) {
        HighScores& t = Table();
        return {t.HsName(k), t.HsScore(k), t.HsTime(k), t.HsMoves(k), t.HsMatches(k)};
    }

    /// The counters and the play clock of a finished game.
    void FinishGame(std::int16_t score, std::int16_t moves, std::int16_t matches,
                    const std::string& clock) {
        GameCounters& c = Records().counters;
        c.Score = score;
        c.Moves = moves;
        c.Matches = matches;
        Play().Label4.SetCaption(clock);
    }

    /// The state a qualifying win's click leaves, made by the play screen's own click on the
    /// win picture: the table and the name entry shown, the play form hidden, a name pending.
    void HandOverAWin() {
        Records().flags.GameActive = true;
        Play().Show();
        Play().winpict_Click();
        app.DoEvents();
    }

    /// A left click in the middle of a control, dispatched at once.
    void Click(const forms::Control& control) {
        const gdi::Point p = testing_support::ControlCentre(control);
        headless.Click(p.x, p.y);
        app.DoEvents();
    }

    /// What the screen shows once everything changed so far is composed, for a comparison with
    /// a reference picture.
    const gdi::OwnedSurface& Screen() {
        app.Refresh();
        return headless.LastScreen();
    }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

inline bool operator==(const Row& a, const Row& b) {
    return a.name == b.name && a.score == b.score && a.time == b.time && a.moves == b.moves &&
           a.matches == b.matches;
}

inline void PrintTo(const Row& row, std::ostream* os) {
    const auto show = [](const vb::Variant& v) {
        return v.IsText() ? "\"" + v.ToText() + "\"" : v.ToText();
    };
    *os << "{" << show(row.name) << ", " << show(row.score) << ", " << show(row.time) << ", "
        << show(row.moves) << ", " << show(row.matches) << "}";
}

}  // namespace zv::testing_support
