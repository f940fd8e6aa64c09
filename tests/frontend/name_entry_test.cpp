#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/frm_hscore.h"
#include "frontend/hscore.h"
#include "golden/golden.h"
#include "platform/backend/key_codes.h"
#include "platform/gdi/font.h"
#include "scores_fixture.h"

namespace zv {
namespace {

using testing_support::Row;
using testing_support::ScoresProgram;

constexpr int kNew = 0;  // the new entry, in a list of where each row came from

// A table whose rows all differ in every column, so that a row moved whole can be told from
// one moved in part: row j is "P<j>", 1100 - 100j, "00:0<j>", 20 + j, 40 + j.
Row StartRow(int j) {
    const std::string two = (j < 10 ? "0" : "") + std::to_string(j);
    return {"P" + std::to_string(j), 1100 - 100 * j, "00:" + two, 20 + j, 40 + j};
}

const Row kNewEntry{"Zed", 0, "12:34", 33, 44};  // its score is the case's

class NameEntryTest : public ::testing::Test {
protected:
    void FillStartTable() {
        for (int j = 1; j <= 10; ++j) program.SetRow(j, StartRow(j));
    }

    /// A finished game of score with the new entry's name, moves, matches and clock, confirmed
    /// with "Ok".
    void Confirm(std::int16_t score) {
        program.FinishGame(score, 33, 44, "12:34");
        program.NameEntry().txtUserName.SetText("Zed");
        program.NameEntry().cmdok_Click();
    }

    /// Checks every row against the list of where it came from (kNew or a start row).
    void ExpectRowsFrom(const std::vector<int>& sources, std::int16_t score) {
        ASSERT_EQ(sources.size(), 10u);
        for (int k = 1; k <= 10; ++k) {
            SCOPED_TRACE("row " + std::to_string(k));
            const int from = sources[static_cast<std::size_t>(k - 1)];
            Row expected = from == kNew ? kNewEntry : StartRow(from);
            if (from == kNew) expected.score = score;
            EXPECT_EQ(program.GetRow(k), expected);
        }
        EXPECT_EQ(program.Table().HsScore(0), vb::Variant(999999999)) << "the sentinel stays";
    }

    ScoresProgram program;
};

struct InsertionCase {
    const char* what;
    std::int16_t score;
    std::vector<int> sources;
};

TEST_F(NameEntryTest, InsertsAboveEveryEqualOrLowerScore) {
    const InsertionCase cases[] = {
        // Rows 9 to 2 move down; row 1 (1000) stops the search; the old 100 is lost.
        {"900, equal to row 2", 900, {1, kNew, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"850, between rows 2 and 3", 850, {1, 2, kNew, 3, 4, 5, 6, 7, 8, 9}},
        {"above row 1", 1500, {kNew, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"the highest score", 32767, {kNew, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"one above row 10", 101, {1, 2, 3, 4, 5, 6, 7, 8, 9, kNew}},
        // "Ok" makes no qualification test of its own: row 10 is given up at once.
        {"equal to row 10", 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, kNew}},
        {"below every row", -20, {1, 2, 3, 4, 5, 6, 7, 8, 9, kNew}},
    };
    for (const InsertionCase& c : cases) {
        SCOPED_TRACE(c.what);
        FillStartTable();
        Confirm(c.score);
        ExpectRowsFrom(c.sources, c.score);
    }
}

TEST_F(NameEntryTest, AScoreEqualToRowKTakesRowK) {
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        std::vector<int> sources;
        for (int j = 1; j <= 10; ++j) sources.push_back(j < k ? j : j == k ? kNew : j - 1);
        FillStartTable();
        const auto score = static_cast<std::int16_t>(1100 - 100 * k);
        Confirm(score);
        ExpectRowsFrom(sources, score);
    }
}

TEST_F(NameEntryTest, AMovedScoreKeepsItsWholeNumberPartOnly) {
    FillStartTable();
    program.Table().HsScore(5) = 600.9;
    program.Table().HsScore(9) = -3.5;
    program.Table().HsScore(10) = -10;
    Confirm(1500);
    EXPECT_EQ(program.Table().HsScore(6), vb::Variant(600)) << "the floor of 600.9";
    EXPECT_EQ(program.Table().HsScore(10), vb::Variant(-4)) << "the floor of -3.5, not -3";
}

TEST_F(NameEntryTest, AnEmptyNameIsStoredAsEmptyText) {
    FillStartTable();
    program.FinishGame(500, 1, 2, "00:07");
    program.NameEntry().txtUserName.SetText("");
    program.NameEntry().cmdok_Click();
    const vb::Variant& name = program.Table().HsName(6);
    EXPECT_TRUE(name.IsText());
    EXPECT_EQ(name.ToText(), "");
}

TEST_F(NameEntryTest, TheNewEntryTakesItsKindsFromTheGame) {
    FillStartTable();
    Confirm(950);
    const HighScores& t = program.Table();
    EXPECT_TRUE(t.HsName(2).IsText());
    EXPECT_TRUE(t.HsScore(2).IsNumber());
    EXPECT_TRUE(t.HsTime(2).IsText()) << "the clock's text as shown";
    EXPECT_TRUE(t.HsMoves(2).IsNumber());
    EXPECT_TRUE(t.HsMatches(2).IsNumber());
}

TEST_F(NameEntryTest, AQualifyingWinOpensTheNameEntryOverTheTable) {
    FillStartTable();
    program.FinishGame(101, 12, 30, "02:05");
    program.HandOverAWin();
    frmHscore& entry = program.NameEntry();
    EXPECT_TRUE(program.Records().flags.NamePending);
    EXPECT_TRUE(program.TableScreen().Visible());
    EXPECT_FALSE(program.Play().Visible());
    EXPECT_EQ(program.app.ActiveForm(), &entry);
    EXPECT_EQ(program.TableScreen().butok.Caption(), "Play Again");
    EXPECT_EQ(program.TableScreen().reset.Caption(), "Main Menu");
    // A small window of 247 x 156 pixels in the middle of the screen, the name box focused.
    EXPECT_EQ(entry.ScreenRect(), gdi::Rect::FromSize((1024 - 247) / 2, (768 - 156) / 2, 247, 156));
    EXPECT_EQ(entry.score.Caption(), "101");
    EXPECT_EQ(entry.txtUserName.Text(), "Anonymous");
    EXPECT_TRUE(entry.txtUserName.HasFocus());
    EXPECT_MATCHES_REFERENCE("name_entry", program.Screen());
}

TEST_F(NameEntryTest, AWinEqualToTheLastRowDoesNotQualify) {
    FillStartTable();
    program.FinishGame(100, 12, 30, "02:05");
    // The click starts a new game instead; X then leaves it for the main menu.
    program.headless.Idle(200);
    program.headless.KeyPress(backend::kKeyX);
    program.HandOverAWin();
    EXPECT_FALSE(program.Records().flags.NamePending);
    EXPECT_FALSE(program.TableScreen().Visible());
    EXPECT_FALSE(program.NameEntry().Visible());
    EXPECT_TRUE(program.Menu().Visible());
}

TEST_F(NameEntryTest, TheScoreIsShownWithoutALeadingSpace) {
    const struct {
        std::int16_t score;
        const char* caption;
    } cases[] = {{1234, "1234"}, {0, "0"}, {-5, "-5"}, {32767, "32767"}};
    frmHscore& entry = program.NameEntry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        program.FinishGame(c.score, 0, 0, "00:00");
        entry.Show();
        EXPECT_EQ(entry.score.Caption(), c.caption);
        // The label grows from its fixed left edge to its text's width.
        EXPECT_DOUBLE_EQ(entry.score.Left(), 1440);
        const auto font = gdi::Font::Get(gdi::FontSpec{});
        EXPECT_DOUBLE_EQ(entry.score.Width(), font->Width(c.caption) * 15.0);
        entry.Hide();
    }
}

TEST_F(NameEntryTest, EnterConfirmsWithAnyShiftState) {
    const struct {
        const char* what;
        int shift;
    } cases[] = {{"Enter", 0},
                 {"Shift+Enter", backend::kShiftMask},
                 {"Ctrl+Enter", backend::kCtrlMask},
                 {"Alt+Enter", backend::kAltMask},
                 {"Shift+Ctrl+Enter", backend::kShiftMask | backend::kCtrlMask}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillStartTable();
        program.FinishGame(1500, 1, 2, "00:42");
        program.HandOverAWin();
        program.headless.ClearSounds();
        program.headless.Type("Kim");
        program.headless.KeyPress(backend::kKeyEnter, c.shift);
        program.app.DoEvents();
        EXPECT_EQ(program.Table().HsName(1), vb::Variant("Kim"));
        EXPECT_FALSE(program.Records().flags.NamePending);
        EXPECT_FALSE(program.NameEntry().Visible());
        EXPECT_TRUE(program.headless.Sounds().empty()) << "the name entry plays no sound";
        // The table, active again, shows the new entry and keeps the name entry away.
        EXPECT_EQ(program.app.ActiveForm(), &program.TableScreen());
        EXPECT_EQ(program.TableScreen().Label[0].Caption(), " 1.     Kim");
    }
}

TEST_F(NameEntryTest, OtherKeysOnlyEditTheName) {
    FillStartTable();
    program.FinishGame(1500, 1, 2, "00:42");
    program.HandOverAWin();
    program.headless.Type("Lee");
    program.headless.KeyPress(backend::kKeyA);  // without its text
    program.headless.KeyPress(backend::kKeySpace);
    program.app.DoEvents();
    EXPECT_TRUE(program.NameEntry().Visible());
    EXPECT_TRUE(program.Records().flags.NamePending);
    EXPECT_EQ(program.NameEntry().txtUserName.Text(), "Lee");
    EXPECT_EQ(program.Table().HsName(1), vb::Variant("P1"));
}

// A key held down in the name box types, or deletes, once for its press and once for each
// repeat, as keyboards do.
TEST_F(NameEntryTest, AHeldKeyTypesAgainAtEveryRepeat) {
    FillStartTable();
    program.FinishGame(1500, 1, 2, "00:42");
    program.HandOverAWin();
    program.headless.Type("Lee");
    // The press and repeats at 500, 533, 566 and 599 ms.
    program.headless.HoldKey(backend::kKeyO, 600, 0, "o");
    program.app.WaitUntil(program.app.Now() + 700);
    EXPECT_EQ(program.NameEntry().txtUserName.Text(), "Leeooooo");
    // The press and repeats at 500 and 533 ms.
    program.headless.HoldKey(backend::kKeyBackspace, 540);
    program.app.WaitUntil(program.app.Now() + 700);
    EXPECT_EQ(program.NameEntry().txtUserName.Text(), "Leeoo");
    EXPECT_TRUE(program.NameEntry().Visible());
    EXPECT_TRUE(program.Records().flags.NamePending);
}

TEST_F(NameEntryTest, OkClickedConfirmsSilentlyAndTheNameBoxKeepsItsText) {
    FillStartTable();
    program.FinishGame(1500, 1, 2, "00:42");
    program.HandOverAWin();
    program.headless.ClearSounds();
    program.NameEntry().txtUserName.SetText("Ann & Bob");
    program.Click(program.NameEntry().cmdok);
    EXPECT_EQ(program.Table().HsName(1), vb::Variant("Ann & Bob"));
    EXPECT_FALSE(program.NameEntry().Visible());
    EXPECT_TRUE(program.headless.Sounds().empty());

    // The next win finds the name last typed.
    program.FinishGame(1600, 1, 2, "00:43");
    program.HandOverAWin();
    EXPECT_EQ(program.NameEntry().txtUserName.Text(), "Ann & Bob");
}

}  // namespace
}  // namespace zv
