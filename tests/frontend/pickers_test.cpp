/*
 * Drives the cover and background pickers on a headless screen and checks their layout in twips,
 * the choice and sound made by a click on a thumbnail, the picture that "Ok" loads into the game
 * form, and the run-time errors of bad settings or missing files. Program builds the whole chain
 * of backend, sound spy, application, shared context and screens, then opens a picker the way the
 * options screen does and drops the sounds of that opening. Because Program returns the same
 * picker object each time it opens one, a test can reopen a picker and check what it kept. Tests
 * that change or delete files work on a private copy of the program folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/bg_select.h"
#include "frontend/brick_select.h"
#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "golden/golden.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/application.h"
#include "platform/picture.h"
#include "platform/vb/runtime_error.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/program_copy.h"
#include "support/test_folder.h"

namespace zv {

namespace gdi {
// The log shows a screen size as 800x600.
void PrintTo(const Size& size, std::ostream* os) {
    *os << size.width << "x" << size.height;
}
}  // namespace gdi

namespace {

namespace fs = std::filesystem;

// Absolute tolerance, in twips, for every EXPECT_NEAR on a position or size; layouts are computed
// in doubles, so exact equality is not required.
constexpr double kTolerance = 1e-6;
// The frame stands 90 twips outside the chosen thumbnail.
constexpr double kMargin = 90;
// Sounds() is compared as a whole list, so a click must record exactly one "buton" sound and "Ok"
// exactly one "back"; any extra sound fails the test.
const std::vector<std::string> kButon{"buton"};
const std::vector<std::string> kBack{"back"};

// The headless backend with a hook that runs at the moment a sound is asked for, so a test can
// see what a handler had changed by then.
class SoundSpy final : public backend::Backend {
public:
    // Keeps only a reference, so the headless backend must outlive the spy; in Program it is
    // declared first, so it is built before the spy and destroyed after it.
    explicit SoundSpy(backend::HeadlessBackend& inner) : inner_(inner) {}

    // Empty by default; a test sets it to read the settings or the frame at the moment a handler
    // asks for its sound.
    std::function<void()> onSound;

    // Every override except PlaySound forwards unchanged, so the program sees the headless backend
    // apart from the hook.
    Clock& GetClock() override { return inner_.GetClock(); }
    int ScreenWidth() const override { return inner_.ScreenWidth(); }
    int ScreenHeight() const override { return inner_.ScreenHeight(); }
    std::optional<backend::Event> PollEvent() override { return inner_.PollEvent(); }
    std::optional<backend::Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) override {
        return inner_.WaitEvent(deadlineMs);
    }
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override {
        inner_.Present(screen, changed);
    }
    void SetCursor(const backend::CursorImage* image) override { inner_.SetCursor(image); }
    // The hook runs before the sound is passed on and recorded, so it sees the state exactly as
    // the handler left it when the sound was asked for.
    void PlaySound(const fs::path& wav) override {
        if (onSound) onSound();
        inner_.PlaySound(wav);
    }
    void SetIcon(gdi::Surface icon) override { inner_.SetIcon(icon); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        inner_.ShowMessage(title, text);
    }

private:
    backend::HeadlessBackend& inner_;
};

// A program folder of the test's own, copied from the generated files, for tests that change or
// remove its files.
fs::path CopiedProgramFolder() {
    // A private copy keeps overwritten or removed pictures out of the shared generated folder that
    // the other tests read.
    return testing_support::CopyProgramFolder(testing_support::TestFolder() / "Zarvellion");
}

// The program started on a headless screen, up to the end of the main menu's load step, with
// the sound on so that every sound asked for is recorded.
class Program {
public:
    // Members are built in declaration order, each from the one before: spy from headless, app
    // from spy, context from app, screens from context. Reordering the declarations would hand out
    // references to unbuilt objects.
    explicit Program(const fs::path& folder, int width = 800, int height = 600)
        : headless(width, height), spy(headless), app(spy), context(app, folder), screens(context) {
        // The menu's load step runs first, and the sound flag is set after it, so the flag is on
        // for everything the test does next.
        screens.Menu().Load();
        Records().settings.SoundOn = true;
    }

    // The records live in the context that every screen shares, so a value a test writes here is
    // what the pickers read when they open.
    SharedRecords& Records() { return context.records; }

    BrickSelect& OpenCoverPicker() { return Open(screens.CoverPicker()); }
    BgSelect& OpenBackgroundPicker() { return Open(screens.BackgroundPicker()); }

    // The options screen opens a picker: it shows the picker, then hides itself.
    template <class Picker>
    Picker& Open(Picker& picker) {
        // Options is shown first and hidden last, so the picker is the form left active; the
        // result is checked by Shows().
        screens.Options().Show();
        picker.Show();
        screens.Options().Hide();
        // Pending events such as layout and painting are handled here; the sounds they record are
        // then cleared, so a test sees only the sounds of its own clicks.
        app.DoEvents();
        headless.ClearSounds();
        return picker;
    }

    // A click in the middle of a control of the (maximised) front form.
    void ClickOn(const forms::Control& control) {
        // Clicks at the pixel centre using integer division, for example left 100 and width 51
        // give x 125.
        const gdi::Rect r = control.PixelBounds();
        headless.Click(r.left + r.Width() / 2, r.top + r.Height() / 2);
        // The click is delivered and its handlers finish before ClickOn returns, so a test can
        // check their effects straight away.
        app.DoEvents();
    }

    // Compares object identity with the application's active form, not equality.
    bool Shows(const forms::Form& form) const { return app.ActiveForm() == &form; }

    backend::HeadlessBackend headless;
    SoundSpy spy;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

void ExpectBounds(const forms::Control& c, double left, double top, double width, double height) {
    EXPECT_NEAR(c.Left(), left, kTolerance);
    EXPECT_NEAR(c.Top(), top, kTolerance);
    EXPECT_NEAR(c.Width(), width, kTolerance);
    EXPECT_NEAR(c.Height(), height, kTolerance);
}

// The frame is the thumbnail grown by kMargin on each side: a thumbnail at left 4200 and 1600 wide
// gives a frame at left 4110 and 1780 wide.
void ExpectFramed(const forms::Shape& frame, const forms::Control& thumbnail) {
    ExpectBounds(frame, thumbnail.Left() - kMargin, thumbnail.Top() - kMargin,
                 thumbnail.Width() + 2 * kMargin, thumbnail.Height() + 2 * kMargin);
}

// More backgrounds than the program folder lists: rows 6 to 8 repeat its first pictures.
void UseBackgroundCount(SharedRecords& records, std::int16_t count) {
    Backgrounds& list = records.backgrounds;
    // Fills rows BgCount to count-1 in ascending order, copying only column 1, from the row
    // BgCount places earlier; with 6 listed and a count of 9, rows 6, 7 and 8 copy rows 0, 1 and
    // 2. A count at or below BgCount copies nothing and only lowers the count.
    for (int row = list.BgCount; row < count; ++row) {
        list.Cell(row, 1) = list.Cell(row - list.BgCount, 1);
    }
    list.BgCount = count;
}

// ---- the cover picker ----

// On 800 x 600 pixels (12000 x 9000 twips) with cover 3 chosen: six thumbnails of 1600 x 832
// twips from x 200 every 2000, their tops at half the height (4500), the frame 90 twips around
// the third.
TEST(CoverPickerTest, LaysOutSixCoversOn800By600) {
    Program program(ZV_GENERATED_FOLDER, 800, 600);
    program.Records().settings.BrickCover = 3;
    BrickSelect& picker = program.OpenCoverPicker();

    // Asserted because every expected number below assumes a 12000 x 9000 twip scale; a different
    // scale would make all the later failures noise.
    ASSERT_DOUBLE_EQ(picker.ScaleWidth(), 12000);
    ASSERT_DOUBLE_EQ(picker.ScaleHeight(), 9000);
    // The caption and "Ok" are centred: 1792.5 + 8415 / 2 and 4252.5 + 3495 / 2 both come to 6000,
    // half of 12000.
    ExpectBounds(picker.Text, 1792.5, 360, 8415, 975);
    ExpectBounds(picker.GoBack, 4252.5, 7200, 3495, 615);
    const double lefts[] = {200, 2200, 4200, 6200, 8200, 10200};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // Each cover takes a cell of 12000 / 6 = 2000, is 80 % of it (1600) and is centred in it
        // (200 in), and is 1600 x 0.52 = 832 high.
        ExpectBounds(picker.Brick[k], lefts[k], 4500, 1600, 832);
        EXPECT_TRUE(picker.Brick[k].Visible());
    }
    // Cover 3 is Brick[2], at 4200, 4500, so the frame is at 4110, 4410 and measures 1780 x 1012.
    ExpectBounds(picker.Selection, 4110, 4410, 1780, 1012);
    ExpectBounds(picker.Image1, 0, 0, 12000, 9000);
    EXPECT_TRUE(picker.Image1.Visible());
}

// Brick[k] shows Pictures/cover(k+1).gif, stretched; the array has no index 6.
TEST(CoverPickerTest, ShowsTheSixCoverThumbnailsOfItsDesign) {
    Program program(ZV_GENERATED_FOLDER);
    BrickSelect& picker = program.OpenCoverPicker();
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const fs::path file =
            fs::path(ZV_GENERATED_FOLDER) / "Pictures" / ("cover" + std::to_string(k + 1) + ".gif");
        EXPECT_EQ(picker.Brick[k].Picture(), LoadPicture(file));
        EXPECT_TRUE(picker.Brick[k].Stretch());
    }
    EXPECT_FALSE(picker.Brick.Contains(6));
}

TEST(CoverPickerTest, AClickChoosesItsCoverAndMovesTheFrameThenSounds) {
    // A different screen size, and a click order that always leaves a cover other than the one
    // before, so each click has to move the frame; the frame's size, taken once, must stay the
    // same.
    Program program(ZV_GENERATED_FOLDER, 1024, 768);
    BrickSelect& picker = program.OpenCoverPicker();
    const double frameWidth = picker.Selection.Width();
    const double frameHeight = picker.Selection.Height();
    for (int k : {4, 0, 5, 2, 3, 1}) {
        SCOPED_TRACE(k);
        program.headless.ClearSounds();
        program.ClickOn(picker.Brick[k]);
        // The array is 0-based and BrickCover is 1-based.
        EXPECT_EQ(program.Records().settings.BrickCover, k + 1);
        ExpectBounds(picker.Selection, picker.Brick[k].Left() - kMargin,
                     picker.Brick[k].Top() - kMargin, frameWidth, frameHeight);
        EXPECT_EQ(program.headless.Sounds(), kButon);
        EXPECT_TRUE(program.Shows(picker));
    }
}

// BrickCover 2 is framed around Brick[1]; clicking it leaves the choice and the frame as they are,
// but it still sounds.
TEST(CoverPickerTest, AClickOnTheChosenCoverOnlySounds) {
    Program program(ZV_GENERATED_FOLDER);
    program.Records().settings.BrickCover = 2;
    BrickSelect& picker = program.OpenCoverPicker();
    program.ClickOn(picker.Brick[1]);
    EXPECT_EQ(program.Records().settings.BrickCover, 2);
    ExpectFramed(picker.Selection, picker.Brick[1]);
    EXPECT_EQ(program.headless.Sounds(), kButon);
}

// The copied folder lets the test overwrite Brick4.gif; the assertion that the two files differ
// ensures the overwrite can be seen afterwards.
TEST(CoverPickerTest, OkLoadsTheChosenCoverOnEveryOkAndReturnsToTheOptions) {
    const fs::path folder = CopiedProgramFolder();
    const fs::path cover2 = folder / "Graphics" / "Brick2.gif";
    const fs::path cover4 = folder / "Graphics" / "Brick4.gif";
    ASSERT_NE(LoadPicture(cover2), LoadPicture(cover4));
    Program program(folder);
    Game& game = program.screens.GameForm();
    BrickSelect& picker = program.OpenCoverPicker();

    // Brick[3] is cover 4; "Ok" loads Graphics/Brick4.gif into the game form's Brick, which is not
    // the thumbnail's Pictures/cover4.gif.
    program.ClickOn(picker.Brick[3]);
    program.headless.ClearSounds();
    program.ClickOn(picker.GoBack);
    EXPECT_EQ(program.headless.Sounds(), kBack);
    EXPECT_EQ(game.Brick.Picture(), LoadPicture(cover4));
    EXPECT_TRUE(program.Shows(program.screens.Options()));
    EXPECT_FALSE(picker.Visible());
    // The game form stays hidden; only the options screen comes back.
    EXPECT_FALSE(game.Visible());

    // The choice stays; "Ok" without a click reads the file again.
    fs::copy_file(cover2, cover4, fs::copy_options::overwrite_existing);
    // Reopening keeps cover 4 framed, and since Brick4.gif now holds Brick2's picture, the second
    // "Ok" proves the file is read again rather than kept.
    program.OpenCoverPicker();
    ExpectFramed(picker.Selection, picker.Brick[3]);
    program.ClickOn(picker.GoBack);
    EXPECT_EQ(program.Records().settings.BrickCover, 4);
    EXPECT_EQ(game.Brick.Picture(), LoadPicture(cover2));
}

TEST(CoverPickerTest, SpaceOnTheFocusedOkPressesIt) {
    Program program(ZV_GENERATED_FOLDER);
    BrickSelect& picker = program.OpenCoverPicker();
    // Opening leaves the focus on "Ok", so Space presses it and records the "back" sound.
    EXPECT_TRUE(picker.GoBack.HasFocus());
    program.headless.KeyPress(backend::kKeySpace);
    program.app.DoEvents();
    EXPECT_EQ(program.headless.Sounds(), kBack);
    EXPECT_TRUE(program.Shows(program.screens.Options()));
}

class CoverOutsideTheThumbnailsTest : public testing::TestWithParam<std::int32_t> {};

// Only a hand-edited settings file holds such a cover; it names no thumbnail.
TEST_P(CoverOutsideTheThumbnailsTest, OpeningThePickerIsError340) {
    // FAIL inside the try only fires if opening did not throw; 0 lies below the first cover, 7
    // just past the sixth and 12 further out.
    Program program(ZV_GENERATED_FOLDER);
    program.Records().settings.BrickCover = GetParam();
    try {
        program.OpenCoverPicker();
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::ErrorNumber::ControlArrayElementMissing);
    }
}

// Names the cases Cover0, Cover7 and Cover12.
INSTANTIATE_TEST_SUITE_P(Covers, CoverOutsideTheThumbnailsTest, testing::Values(0, 7, 12),
                         [](const auto& p) { return "Cover" + std::to_string(p.param); });

// ---- the background picker ----

// On 800 x 600 pixels with five backgrounds, the fifth chosen: rows of two, two and one
// thumbnail of 2560 x 1920 twips, 900, 3300 and 5700 twips down and centred in their cells, the
// frame 90 twips around the fifth.
TEST(BackgroundPickerTest, LaysOutFiveBackgroundsOn800By600) {
    // Five backgrounds make three rows: each thumbnail is 0.64 x 9000 / 3 = 1920 high and 2560
    // wide, with rows at 900 (0.1 H) then every 1.25 x 1920 = 2400. Two cells of 6000 centre at
    // 3000 and 9000, so the lefts are 1720 and 7720, and the single last thumbnail is at 6000 -
    // 1280 = 4720.
    Program program(ZV_GENERATED_FOLDER, 800, 600);
    UseBackgroundCount(program.Records(), 5);
    program.Records().settings.BgIndex = 5;
    BgSelect& picker = program.OpenBackgroundPicker();

    ExpectBounds(picker.Text, 2692.5, 240, 6615, 855);
    ExpectBounds(picker.GoBack, 4252.5, 8100, 3495, 615);
    const double lefts[] = {1720, 7720, 1720, 7720, 4720};
    const double tops[] = {900, 900, 3300, 3300, 5700};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectBounds(picker.bg[i], lefts[i], tops[i], 2560, 1920);
        EXPECT_TRUE(picker.bg[i].Visible());
    }
    // The array always holds nine thumbnails; those past the count stay hidden.
    for (int i = 5; i < 9; ++i) EXPECT_FALSE(picker.bg[i].Visible()) << i;
    // Frame around bg[4]: 4720 - 90, 5700 - 90, 2560 + 180, 1920 + 180.
    ExpectBounds(picker.Selection, 4630, 5610, 2740, 2100);
    ExpectBounds(picker.ImageBack, 0, 0, 12000, 9000);
}

struct GridCase {
    std::int16_t count;
    std::vector<int> perRow;  // thumbnails in each row, top to bottom
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << "BgCount " << c.count;
}

class BackgroundGridTest : public testing::TestWithParam<GridCase> {};

// Rows of equal bands from 0.1 H, each thumbnail 0.64 H / rows high and 4 : 3, centred in its
// cell; the last row split into as many cells as it has thumbnails.
TEST_P(BackgroundGridTest, LaysTheThumbnailsOutInRowsOfCentredCells) {
    // BgIndex equals the count, so the frame is expected around the last thumbnail.
    const GridCase& c = GetParam();
    Program program(ZV_GENERATED_FOLDER, 1024, 768);
    UseBackgroundCount(program.Records(), c.count);
    program.Records().settings.BgIndex = c.count;
    BgSelect& picker = program.OpenBackgroundPicker();

    const double w = picker.ScaleWidth();
    const double h = picker.ScaleHeight();
    const auto rows = static_cast<double>(c.perRow.size());
    // The bands take 1.25 thumbnail heights each, so the rows cover 0.1 H to 0.9 H whatever their
    // number: rows x 1.25 x 0.64 H / rows = 0.8 H.
    const double height = 0.64 * h / rows;
    int i = 0;
    for (std::size_t row = 0; row < c.perRow.size(); ++row) {
        const int cells = c.perRow[row];
        for (int place = 0; place < cells; ++place, ++i) {
            SCOPED_TRACE("thumbnail " + std::to_string(i));
            const forms::Image& t = picker.bg[i];
            EXPECT_TRUE(t.Visible());
            EXPECT_NEAR(t.Height(), height, kTolerance);
            EXPECT_NEAR(t.Width(), height * 4 / 3, kTolerance);
            EXPECT_NEAR(t.Top(), 0.1 * h + static_cast<double>(row) * 1.25 * height, kTolerance);
            // A thumbnail's centre sits at the centre of its cell; for 3 cells, place 1 gives 1.5
            // x w / 3 = w / 2.
            EXPECT_NEAR(t.Left() + t.Width() / 2, (place + 0.5) * w / cells, kTolerance);
        }
    }
    // Asserted so that a perRow whose counts do not add up to count stops here, before the loop
    // below indexes the wrong thumbnails.
    ASSERT_EQ(i, c.count);
    for (; i < 9; ++i) EXPECT_FALSE(picker.bg[i].Visible()) << i;
    ExpectFramed(picker.Selection, picker.bg[c.count - 1]);
}

// Rows hold one thumbnail for 1 or 2 backgrounds, two for 3 to 6 and three for 7 to 9, with the
// remainder in the last row.
INSTANTIATE_TEST_SUITE_P(Counts, BackgroundGridTest,
                         testing::Values(GridCase{1, {1}}, GridCase{2, {1, 1}}, GridCase{3, {2, 1}},
                                         GridCase{4, {2, 2}}, GridCase{5, {2, 2, 1}},
                                         GridCase{6, {2, 2, 2}}, GridCase{7, {3, 3, 1}},
                                         GridCase{8, {3, 3, 2}}, GridCase{9, {3, 3, 3}}),
                         [](const testing::TestParamInfo<GridCase>& param) {
                             return "count" + std::to_string(param.param.count);
                         });

TEST(BackgroundPickerTest, NothingShrinksAThumbnailWiderThanTheForm) {
    // Portrait 600 x 800 gives a form of 9000 x 12000 twips: height 0.64 x 12000 = 7680, top 0.1 x
    // 12000 = 1200, and left 4500 - 5120 = -620, so the thumbnail overhangs both sides.
    Program program(ZV_GENERATED_FOLDER, 600, 800);
    UseBackgroundCount(program.Records(), 1);
    program.Records().settings.BgIndex = 1;
    BgSelect& picker = program.OpenBackgroundPicker();
    // 0.64 H x 4 / 3 = 10240 twips on a form 9000 twips wide, centred.
    ExpectBounds(picker.bg[0], -620, 1200, 10240, 7680);
}

// Each thumbnail is the file named in column 1 of its row, under Graphics/Backgrounds and
// stretched; bg[6] has no picture, because only six backgrounds are listed.
TEST(BackgroundPickerTest, LoadsEveryThumbnailFromTheBackgroundFolder) {
    Program program(ZV_GENERATED_FOLDER);
    BgSelect& picker = program.OpenBackgroundPicker();
    const Backgrounds& list = program.Records().backgrounds;
    ASSERT_EQ(list.BgCount, 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const fs::path file =
            fs::path(ZV_GENERATED_FOLDER) / "Graphics" / "Backgrounds" / list.Cell(i, 1).ToText();
        EXPECT_EQ(picker.bg[i].Picture(), LoadPicture(file));
        EXPECT_TRUE(picker.bg[i].Stretch());
    }
    EXPECT_TRUE(picker.bg[6].Picture().Empty());
}

TEST(BackgroundPickerTest, AClickSoundsThenChoosesItsBackgroundAndMovesTheFrame) {
    Program program(ZV_GENERATED_FOLDER, 1024, 768);
    BgSelect& picker = program.OpenBackgroundPicker();
    const double frameWidth = picker.Selection.Width();
    const double frameHeight = picker.Selection.Height();
    for (int k : {3, 5, 0, 4, 1, 2}) {
        SCOPED_TRACE(k);
        program.headless.ClearSounds();
        program.ClickOn(picker.bg[k]);
        EXPECT_EQ(program.Records().settings.BgIndex, k + 1);
        ExpectBounds(picker.Selection, picker.bg[k].Left() - kMargin, picker.bg[k].Top() - kMargin,
                     frameWidth, frameHeight);
        EXPECT_EQ(program.headless.Sounds(), kButon);
        EXPECT_TRUE(program.Shows(picker));
    }
}

TEST(BackgroundPickerTest, AClickOnTheChosenBackgroundOnlySounds) {
    Program program(ZV_GENERATED_FOLDER);
    program.Records().settings.BgIndex = 4;
    BgSelect& picker = program.OpenBackgroundPicker();
    // BgIndex 4 is framed around bg[3].
    program.ClickOn(picker.bg[3]);
    EXPECT_EQ(program.Records().settings.BgIndex, 4);
    ExpectFramed(picker.Selection, picker.bg[3]);
    EXPECT_EQ(program.headless.Sounds(), kButon);
}

// BgChanged is cleared just before "Ok", so finding it true afterwards can only come from "Ok".
// bg[2] is BgIndex 3, whose file here is underwater.jpg.
TEST(BackgroundPickerTest, OkLoadsTheChosenPictureOnEveryOkAndSetsBgChanged) {
    const fs::path folder = CopiedProgramFolder();
    const fs::path sunset = folder / "Graphics" / "Backgrounds" / "sunset.jpg";
    const fs::path underwater = folder / "Graphics" / "Backgrounds" / "underwater.jpg";
    Program program(folder);
    Game& game = program.screens.GameForm();
    SharedRecords& records = program.Records();
    BgSelect& picker = program.OpenBackgroundPicker();

    program.ClickOn(picker.bg[2]);
    records.flags.BgChanged = false;
    program.headless.ClearSounds();
    program.ClickOn(picker.GoBack);
    EXPECT_EQ(program.headless.Sounds(), kBack);
    EXPECT_EQ(game.background.Picture(), LoadPicture(underwater));
    EXPECT_TRUE(records.flags.BgChanged);
    EXPECT_TRUE(program.Shows(program.screens.Options()));
    EXPECT_FALSE(picker.Visible());

    // Without a click "Ok" reads the chosen file again and sets BgChanged all the same.
    fs::copy_file(sunset, underwater, fs::copy_options::overwrite_existing);
    records.flags.BgChanged = false;
    program.OpenBackgroundPicker();
    program.ClickOn(picker.GoBack);
    EXPECT_EQ(records.settings.BgIndex, 3);
    EXPECT_EQ(game.background.Picture(), LoadPicture(sunset));
    EXPECT_TRUE(records.flags.BgChanged);
}

// Reopening must not throw with the files gone and must keep the saved pictures, which shows the
// thumbnails are loaded only once. Moving bg[1] shows that the layout still runs again.
TEST(BackgroundPickerTest, TheSecondOpeningReadsNoFileButLaysOutAgain) {
    const fs::path folder = CopiedProgramFolder();
    Program program(folder);
    BgSelect& picker = program.OpenBackgroundPicker();
    std::vector<gdi::OwnedSurface> thumbnails;
    thumbnails.reserve(6);
    for (int i = 0; i < 6; ++i) thumbnails.push_back(picker.bg[i].Picture());
    const double left = picker.bg[1].Left();
    program.ClickOn(picker.GoBack);

    // Every background but the chosen one, which "Ok" loads, leaves the folder.
    const std::string chosen = program.Records().backgrounds.Cell(0, 1).ToText();
    for (const auto& entry : fs::directory_iterator(folder / "Graphics" / "Backgrounds")) {
        if (entry.path().extension() == ".jpg" && entry.path().filename() != chosen) {
            fs::remove(entry.path());
        }
    }
    picker.bg[1].SetLeft(0);
    ASSERT_NO_THROW(program.OpenBackgroundPicker());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(picker.bg[i].Picture(), thumbnails[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_NEAR(picker.bg[1].Left(), left, kTolerance);
}

// The first opening loads every listed background, so deleting one that is not the chosen one
// still ends it with error 53, and the error names the file.
TEST(BackgroundPickerTest, AMissingBackgroundEndsTheFirstOpeningEvenWhenNotChosen) {
    const fs::path folder = CopiedProgramFolder();
    Program program(folder);
    ASSERT_EQ(program.Records().settings.BgIndex, 1);
    fs::remove(folder / "Graphics" / "Backgrounds" / "autumn.jpg");
    try {
        program.OpenBackgroundPicker();
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::ErrorNumber::FileNotFound);
        EXPECT_NE(e.File().find("autumn.jpg"), std::string::npos) << e.File();
    }
}

// ---- both pickers ----

TEST(PickerSoundTest, TheCoverPickerSoundsAfterTheChoiceTheBackgroundPickerBefore) {
    // The cover picker stores the choice and moves the frame before it sounds; the background
    // picker sounds first, while BgIndex is still 1 and the frame is still on bg[0], and makes the
    // choice afterwards.
    Program program(ZV_GENERATED_FOLDER);
    Settings& settings = program.Records().settings;
    double frameLeft = 0;
    int chosenAtSound = 0;

    BrickSelect& covers = program.OpenCoverPicker();
    program.spy.onSound = [&] {
        chosenAtSound = settings.BrickCover;
        frameLeft = covers.Selection.Left();
    };
    program.ClickOn(covers.Brick[4]);
    EXPECT_EQ(chosenAtSound, 5);
    EXPECT_NEAR(frameLeft, covers.Brick[4].Left() - kMargin, kTolerance);

    // Cleared so the hook, which reads the cover picker, does not run while the background picker
    // opens.
    program.spy.onSound = nullptr;
    BgSelect& backgrounds = program.OpenBackgroundPicker();
    // Asserted so the values seen at the sound, 1 and bg[0]'s frame, can be told apart from those
    // after the click.
    ASSERT_EQ(settings.BgIndex, 1);
    program.spy.onSound = [&] {
        chosenAtSound = settings.BgIndex;
        frameLeft = backgrounds.Selection.Left();
    };
    program.ClickOn(backgrounds.bg[3]);
    EXPECT_EQ(chosenAtSound, 1);
    EXPECT_NEAR(frameLeft, backgrounds.bg[0].Left() - kMargin, kTolerance);
    EXPECT_EQ(settings.BgIndex, 4);
}

// pointerOver moves the mouse to a control's centre, lets the events run and returns the cursor
// image now set; thumbnails show the target cursor, and the caption sets none.
TEST(PickerPointerTest, ThumbnailsShowTheTargetPointer) {
    Program program(ZV_GENERATED_FOLDER);
    const backend::CursorImage* target = program.context.TargetCursor().get();
    const auto pointerOver = [&](const forms::Control& c) {
        const gdi::Rect r = c.PixelBounds();
        program.headless.MoveMouse(r.left + r.Width() / 2, r.top + r.Height() / 2);
        program.app.DoEvents();
        return program.headless.Cursor();
    };
    BrickSelect& covers = program.OpenCoverPicker();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(pointerOver(covers.Brick[k]), target) << k;
    EXPECT_EQ(pointerOver(covers.Text), nullptr);
    BgSelect& backgrounds = program.OpenBackgroundPicker();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(pointerOver(backgrounds.bg[k]), target) << k;
    EXPECT_EQ(pointerOver(backgrounds.Text), nullptr);
}

class PickerScreenSizeTest : public testing::TestWithParam<gdi::Size> {};

// On any screen: the cover row's top at half the form's height, each cover 80 % of a sixth of
// the width with the 100 : 52 aspect, and both frames 90 twips outside the choice.
TEST_P(PickerScreenSizeTest, FramesLieOutsideTheChoiceAndCoversStandAtHalfHeight) {
    // Reopens the same picker for each choice; Top is compared with the form's Height, not with
    // ScaleHeight.
    const gdi::Size size = GetParam();
    Program program(ZV_GENERATED_FOLDER, size.width, size.height);
    for (std::int32_t cover = 1; cover <= 6; ++cover) {
        SCOPED_TRACE("cover " + std::to_string(cover));
        program.Records().settings.BrickCover = cover;
        BrickSelect& picker = program.OpenCoverPicker();
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(picker.Brick[k].Top(), picker.Height() / 2, kTolerance);
            EXPECT_NEAR(picker.Brick[k].Width(), picker.ScaleWidth() / 6 * 0.8, kTolerance);
            EXPECT_NEAR(picker.Brick[k].Height(), picker.Brick[k].Width() * 0.52, kTolerance);
        }
        ExpectFramed(picker.Selection, picker.Brick[cover - 1]);
    }
    for (std::int16_t index = 1; index <= 6; ++index) {
        SCOPED_TRACE("background " + std::to_string(index));
        program.Records().settings.BgIndex = index;
        BgSelect& picker = program.OpenBackgroundPicker();
        ExpectFramed(picker.Selection, picker.bg[index - 1]);
    }
}

// Covers 4 : 3 and wide screens; the case names come out like 1366x768.
INSTANTIATE_TEST_SUITE_P(Screens, PickerScreenSizeTest,
                         testing::Values(gdi::Size{640, 480}, gdi::Size{800, 600},
                                         gdi::Size{1366, 768}, gdi::Size{1920, 1080}),
                         [](const testing::TestParamInfo<gdi::Size>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// The composed screens, compared with their reference pictures; the yellow frame is drawn over
// the wall.
TEST(PickerScreenshotTest, TheFrameShowsInFrontOfTheWall) {
    // frameEdge samples the last presented screen 2 pixels inside the frame's left edge at half
    // its height; yellow there shows that the frame is drawn over the full-form wall picture and
    // not hidden behind it.
    Program program(golden::QuietProgramFolder(), 800, 600);
    program.Records().settings.BrickCover = 3;
    const auto frameEdge = [&](const forms::Shape& frame) {
        program.app.DoEvents();
        const gdi::Rect r = frame.PixelBounds();
        return program.headless.LastScreen().At(r.left + 2, r.top + r.Height() / 2);
    };
    const gdi::Pixel yellow = gdi::Rgb(255, 255, 0);

    BrickSelect& covers = program.OpenCoverPicker();
    EXPECT_EQ(frameEdge(covers.Selection), yellow);
    // Compared with the stored reference picture of that name.
    EXPECT_MATCHES_REFERENCE("cover_picker", program.headless.LastScreen());

    BgSelect& backgrounds = program.OpenBackgroundPicker();
    EXPECT_EQ(frameEdge(backgrounds.Selection), yellow);
    EXPECT_MATCHES_REFERENCE("background_picker", program.headless.LastScreen());
}

}  // namespace
}  // namespace zv
