// The monkey: the whole program, started as main starts it, on the headless backend and a copy
// of the program folder, under random clicks, drags, keys and typed text for a stretch of
// virtual time. Now and then the monkey sets itself a goal (win a game, lose one, read the help,
// go through the pickers, pause, leave with "Exit" or by closing the window) and steers towards
// it, so that every screen is reached often. When the program ends, the monkey checks what it
// saved and starts it again on the same folder, which reads the files back.
//
// A crash or a sanitizer report ends the process; a fatal error message, a program that stops
// answering, or files that do not read back fail the test. Two watchdogs catch a hang: one on
// virtual time (input must be taken within a few virtual seconds of being due, the program must
// find its way back to the main menu and must end soon after a close request), one on real time
// (a program that spins without waiting never moves the virtual clock).
//
// Environment: ZV_MONKEY_MINUTES (virtual minutes, default 3), ZV_MONKEY_SEED (default fixed),
// ZV_MONKEY_REAL_LIMIT (real seconds before the watchdog aborts; default from the minutes),
// ZV_MONKEY_TRACE=1 (prints every action).
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "frontend/bg_select.h"
#include "frontend/brick_select.h"
#include "frontend/data_files.h"
#include "frontend/difficulty_level.h"
#include "frontend/frm_hscore.h"
#include "frontend/game_screens.h"
#include "frontend/hscore.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "frontend/pause_menu.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/help_viewer.h"
#include "platform/run_program.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/play_state.h"
#include "support/program_copy.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using backend::Event;
using backend::HeadlessBackend;

// ---- Settings from the environment --------------------------------------------------------

constexpr double kDefaultMinutes = 3;
constexpr std::uint64_t kDefaultSeed = 20240611;

struct MonkeyOptions {
    std::uint64_t seed = kDefaultSeed;
    double minutes = kDefaultMinutes;
    double realLimitSeconds = 0;  // the whole run
    double stallSeconds = 60;     // without any virtual progress
    bool trace = false;
};

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

MonkeyOptions OptionsFromEnvironment() {
    MonkeyOptions options;
    if (auto seed = Env("ZV_MONKEY_SEED")) options.seed = std::stoull(*seed, nullptr, 0);
    if (auto minutes = Env("ZV_MONKEY_MINUTES")) options.minutes = std::stod(*minutes);
    // A generous bound: a normal build plays a virtual minute in a few real seconds, a
    // sanitizer build that checks every composition in about a real minute.
    options.realLimitSeconds = 120 + options.minutes * 150;
    if (auto limit = Env("ZV_MONKEY_REAL_LIMIT")) options.realLimitSeconds = std::stod(*limit);
    options.trace = Env("ZV_MONKEY_TRACE") == std::optional<std::string>("1");
    return options;
}

// ---- Random numbers, the same on every platform --------------------------------------------

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {  // SplitMix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// 0 to n - 1 (n > 0).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    /// lo to hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    std::uint32_t Between(std::uint32_t lo, std::uint32_t hi) {
        return lo + static_cast<std::uint32_t>(Next() % (std::uint64_t{hi} - lo + 1));
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }
    /// An index picked with the given weights.
    template <std::size_t N>
    std::size_t Weighted(const std::array<double, N>& weights) {
        double total = 0;
        for (double w : weights) total += w;
        double r = Unit() * total;
        for (std::size_t i = 0; i < N; ++i) {
            if (r < weights[i]) return i;
            r -= weights[i];
        }
        return N - 1;
    }

private:
    std::uint64_t state_;
};

// ---- Screens -------------------------------------------------------------------------------

enum class Screen {
    None,
    MainMenu,
    Options,
    Difficulty,
    CoverPicker,
    BackgroundPicker,
    HighScores,
    NameEntry,
    Play,
    Pause,
    Help,
};
constexpr int kScreenCount = 11;
constexpr std::array<const char*, kScreenCount> kScreenNames = {
    "none",       "main menu",  "options", "difficulty", "cover picker", "background picker",
    "highscores", "name entry", "play",    "pause menu", "help viewer"};

const char* NameOf(Screen screen) {
    return kScreenNames[static_cast<std::size_t>(screen)];
}

Screen ScreenOf(const forms::Form* form) {
    if (form == nullptr) return Screen::None;
    if (dynamic_cast<const MeniuPrincipal*>(form) != nullptr) return Screen::MainMenu;
    if (dynamic_cast<const Optiuni*>(form) != nullptr) return Screen::Options;
    if (dynamic_cast<const DifficultyLevel*>(form) != nullptr) return Screen::Difficulty;
    if (dynamic_cast<const BrickSelect*>(form) != nullptr) return Screen::CoverPicker;
    if (dynamic_cast<const BgSelect*>(form) != nullptr) return Screen::BackgroundPicker;
    if (dynamic_cast<const Hscore*>(form) != nullptr) return Screen::HighScores;
    if (dynamic_cast<const frmHscore*>(form) != nullptr) return Screen::NameEntry;
    if (dynamic_cast<const Game*>(form) != nullptr) return Screen::Play;
    if (dynamic_cast<const PauseMenu*>(form) != nullptr) return Screen::Pause;
    if (dynamic_cast<const HelpViewer*>(form) != nullptr) return Screen::Help;
    return Screen::None;
}

using backend::kKeyA;
using backend::kKeyAlt;
using backend::kKeyBackspace;
using backend::kKeyControl;
using backend::kKeyDelete;
using backend::kKeyDown;
using backend::kKeyEnd;
using backend::kKeyEnter;
using backend::kKeyEscape;
using backend::kKeyF1;
using backend::kKeyHome;
using backend::kKeyLeft;
using backend::kKeyN;
using backend::kKeyPageDown;
using backend::kKeyPageUp;
using backend::kKeyRight;
using backend::kKeyShift;
using backend::kKeySpace;
using backend::kKeyTab;
using backend::kKeyUp;
using backend::kKeyX;

// ---- What the monkey counts ----------------------------------------------------------------

struct Tally {
    std::array<int, kScreenCount> visits{};
    int runs = 0;
    int runsAcrossTheWrap = 0;  // started on a clock just before it wraps
    int exits = 0;              // runs ended by the main menu's "Exit"
    int closeRequests = 0;      // runs ended by closing the window
    int gamesStarted = 0;
    int gamesWon = 0;
    int gamesLost = 0;
    int namesEntered = 0;
    int helpOpens = 0;
    int pauses = 0;
    int missionsDone = 0;
    int missionsAbandoned = 0;
    long thinks = 0;
    long events = 0;
    double realSeconds = 0;
    double virtualMinutes = 0;

    int Visits(Screen s) const { return visits[static_cast<std::size_t>(s)]; }
    friend bool operator==(const Tally& a, const Tally& b) {
        // Everything but the real time.
        return a.visits == b.visits && a.runs == b.runs &&
               a.runsAcrossTheWrap == b.runsAcrossTheWrap && a.exits == b.exits &&
               a.closeRequests == b.closeRequests && a.gamesStarted == b.gamesStarted &&
               a.gamesWon == b.gamesWon && a.gamesLost == b.gamesLost &&
               a.namesEntered == b.namesEntered && a.helpOpens == b.helpOpens &&
               a.pauses == b.pauses && a.missionsDone == b.missionsDone &&
               a.missionsAbandoned == b.missionsAbandoned && a.thinks == b.thinks &&
               a.events == b.events && a.virtualMinutes == b.virtualMinutes;
    }
};

std::string Summary(const Tally& t) {
    std::ostringstream out;
    out << t.virtualMinutes << " virtual minutes in " << t.realSeconds << " s real; " << t.runs
        << " runs (" << t.exits << " Exit, " << t.closeRequests << " close requests, "
        << t.runsAcrossTheWrap << " started just before the clock's wrap); games " << t.gamesStarted
        << " started, " << t.gamesWon << " won, " << t.gamesLost << " lost; names "
        << t.namesEntered << "; help " << t.helpOpens << "; pauses " << t.pauses << "; goals "
        << t.missionsDone << " reached, " << t.missionsAbandoned << " given up; " << t.thinks
        << " decisions, " << t.events << " events; screens:";
    for (int s = 1; s < kScreenCount; ++s) {
        out << " " << kScreenNames[static_cast<std::size_t>(s)] << " "
            << t.visits[static_cast<std::size_t>(s)] << (s + 1 < kScreenCount ? "," : "");
    }
    return out.str();
}

// ---- The real-time watchdog ----------------------------------------------------------------

/// Aborts the process, naming the seed and where the run stood, when the run takes longer in
/// real time than allowed or the virtual clock stops moving for too long: the program spins
/// without ever waiting, or hangs in some other way that the virtual clock cannot see.
/// SIGABRT goes to the monkey's own thread, so that a sanitizer build with handle_abort=1
/// prints that thread's stack.
class RealTimeWatchdog {
public:
    RealTimeWatchdog(std::uint64_t seed, double limitSeconds, double stallSeconds,
                     const std::atomic<std::uint64_t>& progress)
        : seed_(seed),
          limit_(limitSeconds),
          stall_(stallSeconds),
          progress_(progress),
          watched_(pthread_self()),
          thread_([this] { Watch(); }) {}
    ~RealTimeWatchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    RealTimeWatchdog(const RealTimeWatchdog&) = delete;
    RealTimeWatchdog& operator=(const RealTimeWatchdog&) = delete;

private:
    void Watch() {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto lastMove = start;
        std::uint64_t last = progress_.load();
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; })) {
            const auto now = Clock::now();
            const std::uint64_t seen = progress_.load();
            if (seen != last) {
                last = seen;
                lastMove = now;
            }
            const double total = std::chrono::duration<double>(now - start).count();
            const double still = std::chrono::duration<double>(now - lastMove).count();
            if (total > limit_) Fire("the run took longer than " + Seconds(limit_), seen);
            if (still > stall_)
                Fire("no progress of the virtual clock for " + Seconds(stall_), seen);
        }
    }
    static std::string Seconds(double s) { return std::to_string(static_cast<int>(s)) + " s real"; }
    [[noreturn]] void Fire(const std::string& what, std::uint64_t virtualMs) {
        std::fprintf(stderr,
                     "\nmonkey watchdog: %s, at %.3f virtual s (seed %llu): the program hangs\n",
                     what.c_str(), static_cast<double>(virtualMs) / 1000,
                     static_cast<unsigned long long>(seed_));
        std::fflush(stderr);
        pthread_kill(watched_, SIGABRT);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::abort();
    }

    std::uint64_t seed_;
    double limit_;
    double stall_;
    const std::atomic<std::uint64_t>& progress_;
    pthread_t watched_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// ---- The monkey ----------------------------------------------------------------------------

class Monkey;

/// The backend the program runs on: the headless one, with the monkey deciding what to do next
/// whenever the program waits for input and none is scripted.
class MonkeyBackend final : public backend::Backend {
public:
    MonkeyBackend(HeadlessBackend& headless, Monkey& monkey)
        : headless_(headless), monkey_(monkey) {}

    Clock& GetClock() override { return headless_.GetClock(); }
    int ScreenWidth() const override { return headless_.ScreenWidth(); }
    int ScreenHeight() const override { return headless_.ScreenHeight(); }
    std::optional<Event> PollEvent() override;
    std::optional<Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) override;
    using Backend::Present;
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override {
        headless_.Present(screen, changed);
    }
    void SetCursor(const backend::CursorImage* image) override { headless_.SetCursor(image); }
    void PlaySound(const fs::path& wav) override { headless_.PlaySound(wav); }
    void SetIcon(gdi::Surface icon) override { headless_.SetIcon(icon); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        headless_.ShowMessage(title, text);
    }

private:
    HeadlessBackend& headless_;
    Monkey& monkey_;
};

/// One start of the program: as main does it, on the monkey's backend.
struct Program {
    Program(const fs::path& folder, int width, int height, std::uint32_t startMs, Monkey& monkey)
        : headless(width, height, startMs),
          backend(headless, monkey),
          app(backend),
          context(app, folder),
          screens(context) {}

    HeadlessBackend headless;
    MonkeyBackend backend;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

enum class Mission { Wander, WinGame, LoseGame, Help, Pickers, Pause, Exit, Close };
constexpr std::array<const char*, 8> kMissionNames = {
    "wander",       "win a game",    "lose a game",     "read the help", "go through the pickers",
    "pause a game", "leave by Exit", "close the window"};

// How a game is being played.
enum class PlayState { Idle, Playing, Won, Lost };

using testing_support::Cell;

class Monkey {
public:
    Monkey(const MonkeyOptions& options, fs::path folder)
        : options_(options), folder_(std::move(folder)), rng_(options.seed) {
        budgetMs_ = static_cast<std::uint64_t>(options.minutes * 60000);
    }

    /// Starts the program again and again until the virtual time is spent or something failed.
    void RunAll();

    const Tally& Counts() const { return tally_; }
    /// What went wrong, with the seed and the last actions; empty when nothing did.
    const std::string& Failure() const { return failure_; }
    /// The hash of every action taken, in order.
    std::uint64_t TraceHash() const { return traceHash_; }
    const std::atomic<std::uint64_t>& Progress() const { return progress_; }

    // Called by MonkeyBackend.
    std::optional<Event> Poll();
    std::optional<Event> Wait(std::optional<std::uint32_t> deadline);

private:
    // ---- time ----
    std::uint32_t Now() { return program_->headless.GetClock().NowMs(); }
    std::uint64_t VirtualMs() {
        return pastRunsMs_ + static_cast<std::uint64_t>(std::max(0, ElapsedMs(Now(), runStart_)));
    }

    // ---- the run ----
    void StartRun(std::uint32_t startMs);
    bool CheckRunEnd(int status);
    void CheckSavedFiles();
    void Fail(const std::string& what);
    std::optional<Event> Delivered(std::optional<Event> event);
    void CheckLag();

    // ---- watching the program ----
    void Observe();
    Screen Current() { return ScreenOf(program_->app.ActiveForm()); }
    /// Whether the start-up is over: the main menu loaded and shown once.
    bool Ready() {
        if (!ready_ && menu_ != nullptr && menu_->Visible()) ready_ = true;
        return ready_;
    }
    Game& TheGame() { return program_->screens.GameForm(); }
    SharedRecords& Records() { return program_->context.records; }
    PlayState StateOfPlay();
    int BallsLeft() { return testing_support::BallsLeft(Records()); }
    bool CanThrow();
    std::optional<Cell> CoveredCell(std::optional<bool> matching);

    // ---- deciding ----
    void Think();
    void NextMission();
    bool MissionComplete(Screen screen);
    void ActOnMission(Screen screen);
    void Wander(Screen screen);
    void RandomAction(Screen screen, bool mayEnd);
    void PlayTheGame(bool toWin);
    void SteerTo(Screen target, Screen screen);
    void EnterAName();
    void HelpAction();
    void PauseMenuChoice();

    // ---- input, scheduled from the decision time on ----
    void Emit(std::uint32_t delay, Event e);
    gdi::Point RandomPoint();
    gdi::Rect ScreenBounds(const forms::Control& control);
    gdi::Point PointIn(const gdi::Rect& r, bool centre);
    gdi::Point FieldPoint(double x, double y);
    void MoveTo(gdi::Point p);
    void Click(gdi::Point p, int button = backend::kLeftButton, int shift = 0);
    void ClickControl(const forms::Control& control, const char* what);
    void DoubleClick(gdi::Point p);
    void Drag(gdi::Point from, gdi::Point to);
    void Key(int keyCode, int shift = 0, const char* what = nullptr);
    void Type(const std::string& text);
    void Wheel(gdi::Point p);
    void CloseTheWindow(const char* what);
    std::string RandomText(int maxChars);
    const forms::Control* RandomControl(bool focusableOnly);
    void Note(const std::string& action);

    MonkeyOptions options_;
    fs::path folder_;
    Rng rng_;
    Tally tally_;
    std::string failure_;
    std::uint64_t traceHash_ = 1469598103934665603ULL;
    std::deque<std::string> recent_;
    std::atomic<std::uint64_t> progress_{0};

    std::unique_ptr<Program> program_;
    MeniuPrincipal* menu_ = nullptr;
    bool ready_ = false;
    std::uint64_t budgetMs_ = 0;
    std::uint64_t pastRunsMs_ = 0;
    static constexpr std::uint64_t kReportEveryMs = std::uint64_t{5} * 60000;
    std::uint64_t nextReportMs_ = kReportEveryMs;
    std::uint32_t runStart_ = 0;
    std::uint32_t cursor_ = 0;     // where the next scheduled event goes
    std::uint32_t nextThink_ = 0;  // when the monkey next decides
    std::deque<std::uint32_t> due_;
    gdi::Point pointer_;
    bool quitSent_ = false;
    bool quitDelivered_ = false;
    std::uint32_t quitSentAt_ = 0;
    bool finishing_ = false;
    bool goalEndedRun_ = false;
    bool loadChecked_ = false;
    std::string savedSettings_;  // the files as the readers see them, after the last save
    std::string savedTable_;

    // What the last observation saw.
    Screen seen_ = Screen::None;
    bool wasActive_ = false;
    int ballsBefore_ = 0;
    int movesBefore_ = 0;
    PlayState stateBefore_ = PlayState::Idle;
    bool namePendingBefore_ = false;
    std::string tableWhenNamePending_;

    // The current goal.
    Mission mission_ = Mission::Wander;
    std::deque<Mission> plan_;
    int cycles_ = 0;
    std::uint64_t missionStart_ = 0;
    std::uint64_t missionEnd_ = 0;
    int winsBefore_ = 0;
    int lossesBefore_ = 0;
    int helpBefore_ = 0;
    int pausesBefore_ = 0;
    bool resetTable_ = false;
    int helpActions_ = 0;
    int pickerClicks_ = 0;
    std::set<Screen> pickersSeen_;
    std::optional<std::uint64_t> steeringSince_;  // towards the main menu, without reaching it
};

std::optional<Event> MonkeyBackend::PollEvent() {
    return monkey_.Poll();
}
std::optional<Event> MonkeyBackend::WaitEvent(std::optional<std::uint32_t> deadlineMs) {
    return monkey_.Wait(deadlineMs);
}

// ---- the runs ----

void Monkey::RunAll() {
    const auto realStart = std::chrono::steady_clock::now();
    std::printf("monkey: seed %llu, %.2f virtual minutes (ZV_MONKEY_SEED, ZV_MONKEY_MINUTES)\n",
                static_cast<unsigned long long>(options_.seed), options_.minutes);
    std::fflush(stdout);
    {
        // The files as the build wrote them, as the readers see them.
        Settings settings;
        HighScores table;
        ReadSettingsFile(folder_ / "Zarvellion.cfg", settings);
        ReadHighScoreFile(folder_ / "Zarvellion.hs", table);
        savedSettings_ = SettingsFileText(settings);
        savedTable_ = HighScoreFileText(table);
    }
    std::uint32_t start = rng_.Between(0u, 100000u);
    for (;;) {
        StartRun(start);
        const int status = RunProgram(program_->app, [this]() -> forms::Form& {
            menu_ = &program_->screens.Menu();
            return *menu_;
        });
        const bool goOn = CheckRunEnd(status) && !finishing_;
        pastRunsMs_ += static_cast<std::uint64_t>(std::max(0, ElapsedMs(Now(), runStart_)));
        progress_.store(pastRunsMs_);
        if (!goOn) break;
        // Leaving the program was the goal: the next run takes the next one.
        goalEndedRun_ = mission_ == Mission::Exit || mission_ == Mission::Close;
        // The next start: a little later, or now and then just before the clock's wrap.
        start = rng_.Chance(0.15) ? 0xFFFFFFFFu - rng_.Between(0u, 120000u)
                                  : Now() + rng_.Between(1u, 5000u);
        program_.reset();
    }
    program_.reset();
    tally_.virtualMinutes = static_cast<double>(pastRunsMs_) / 60000;
    tally_.realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
}

void Monkey::StartRun(std::uint32_t startMs) {
    // Mostly the usual screen; sometimes a smaller or a wider one.
    static constexpr std::array<gdi::Point, 4> kSizes = {
        gdi::Point{1024, 768}, gdi::Point{800, 600}, gdi::Point{1280, 720}, gdi::Point{640, 480}};
    const gdi::Point size = kSizes[rng_.Weighted(std::array<double, 4>{6, 2, 1, 1})];
    program_ = std::make_unique<Program>(folder_, size.x, size.y, startMs, *this);
    ++tally_.runs;
    if (startMs > 0xFFFFFFFFu - 200000u) ++tally_.runsAcrossTheWrap;
    runStart_ = startMs;
    cursor_ = startMs;
    nextThink_ = startMs + rng_.Between(100u, 1500u);
    due_.clear();
    pointer_ = {size.x / 2, size.y / 2};
    quitSent_ = false;
    quitDelivered_ = false;
    menu_ = nullptr;
    ready_ = false;
    loadChecked_ = false;
    seen_ = Screen::None;
    wasActive_ = false;
    ballsBefore_ = 0;
    movesBefore_ = 0;
    stateBefore_ = PlayState::Idle;
    namePendingBefore_ = false;
    steeringSince_.reset();
    Note("start " + std::to_string(size.x) + "x" + std::to_string(size.y) + " at clock " +
         std::to_string(startMs));
}

// After a run: the way it ended, and what it saved. False when the monkey must stop.
bool Monkey::CheckRunEnd(int status) {
    if (!failure_.empty()) return false;
    const auto& messages = program_->headless.Messages();
    if (status != 0 || !messages.empty()) {
        Fail("the program ended with status " + std::to_string(status) +
             (messages.empty() ? std::string() : " and the message \"" + messages[0].text + "\""));
        return false;
    }
    if (quitDelivered_) {
        ++tally_.closeRequests;
    } else {
        ++tally_.exits;
    }
    CheckSavedFiles();
    return failure_.empty();
}

// Both files hold exactly what the program had, and read back to the same text.
void Monkey::CheckSavedFiles() {
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string settingsBytes = read(folder_ / "Zarvellion.cfg");
    const std::string tableBytes = read(folder_ / "Zarvellion.hs");
    if (settingsBytes != SettingsFileText(Records().settings)) {
        return Fail("the settings file does not hold the program's settings:\n" + settingsBytes);
    }
    if (tableBytes != HighScoreFileText(Records().highScores)) {
        return Fail("the high-score file does not hold the program's table:\n" + tableBytes);
    }
    for (const char* leftover : {"Zarvellion.cfg.tmp", "Zarvellion.hs.tmp"}) {
        if (fs::exists(folder_ / leftover)) return Fail(std::string("left behind: ") + leftover);
    }
    try {
        Settings settings;
        HighScores table;
        ReadSettingsFile(folder_ / "Zarvellion.cfg", settings);
        ReadHighScoreFile(folder_ / "Zarvellion.hs", table);
        savedSettings_ = SettingsFileText(settings);
        savedTable_ = HighScoreFileText(table);
    } catch (const std::exception& e) {
        return Fail(std::string("the saved files do not read back: ") + e.what());
    }
    if (savedSettings_ != settingsBytes) return Fail("the settings read back differently");
    if (savedTable_ != tableBytes) return Fail("the table reads back differently:\n" + tableBytes);
}

void Monkey::Fail(const std::string& what) {
    if (!failure_.empty()) return;
    std::ostringstream out;
    out << what << "\n  seed " << options_.seed << " (ZV_MONKEY_SEED), run " << tally_.runs;
    if (program_) {
        out << ", virtual " << static_cast<double>(VirtualMs()) / 1000 << " s, on the "
            << NameOf(Current());
        try {
            const fs::path shot =
                folder_.parent_path() / (folder_.filename().string() + "-failure.png");
            program_->headless.SaveScreenshot(shot);
            out << " (screen: " << shot.string() << ")";
        } catch (const std::exception&) {
            // Nothing presented yet.
        }
    }
    out << "\n  the last actions:";
    for (const std::string& line : recent_) out << "\n    " << line;
    failure_ = out.str();
}

// ---- the backend's side ----

std::optional<Event> Monkey::Delivered(std::optional<Event> event) {
    if (event && !due_.empty()) due_.pop_front();
    if (event && std::holds_alternative<backend::Quit>(*event)) quitDelivered_ = true;
    return event;
}

// Input is taken within a few virtual seconds of being due.
void Monkey::CheckLag() {
    constexpr std::int32_t kMaxLagMs = 5000;
    if (!due_.empty() && ElapsedMs(Now(), due_.front()) > kMaxLagMs) {
        Fail("input waits " + std::to_string(ElapsedMs(Now(), due_.front())) +
             " virtual ms after it was due: the program stopped taking input");
    }
}

std::optional<Event> Monkey::Poll() {
    CheckLag();
    if (!failure_.empty()) return backend::EndOfInput{};
    return Delivered(program_->headless.PollEvent());
}

std::optional<Event> Monkey::Wait(std::optional<std::uint32_t> deadline) {
    HeadlessBackend& headless = program_->headless;
    Observe();
    CheckLag();
    progress_.store(VirtualMs());
    if (!failure_.empty()) return backend::EndOfInput{};  // ends the run at once
    if (headless.ScriptDone()) {
        if (deadline && ElapsedMs(*deadline, nextThink_) < 0) {
            // Nothing to do before the deadline: the clock moves to it.
            return Delivered(headless.WaitEvent(deadline));
        }
        if (ElapsedMs(nextThink_, Now()) > 0) headless.WaitEvent(nextThink_);
        Think();
        if (!failure_.empty()) return backend::EndOfInput{};
    }
    return Delivered(headless.WaitEvent(deadline));
}

// ---- watching ----

PlayState Monkey::StateOfPlay() {
    const SharedRecords& records = Records();
    if (!records.flags.GameActive) return PlayState::Idle;
    if (records.counters.ChimneyCount == records.levelParams.ChimneyCapacity)
        return PlayState::Lost;
    if (BallsLeft() == 0) return PlayState::Won;
    return PlayState::Playing;
}

void Monkey::Observe() {
    const Screen screen = Current();
    if (screen != seen_) {
        ++tally_.visits[static_cast<std::size_t>(screen)];
        if (screen == Screen::Help) ++tally_.helpOpens;
        if (screen == Screen::Pause) ++tally_.pauses;
        seen_ = screen;
    }
    if (!Ready()) return;
    const SharedRecords& records = Records();
    const bool active = records.flags.GameActive;
    const int balls = BallsLeft();
    const int moves = records.counters.Moves;
    const PlayState state = StateOfPlay();
    if (active && (!wasActive_ || balls > ballsBefore_ || moves < movesBefore_)) {
        ++tally_.gamesStarted;
    }
    if (state == PlayState::Won && stateBefore_ != PlayState::Won) ++tally_.gamesWon;
    if (state == PlayState::Lost && stateBefore_ != PlayState::Lost) ++tally_.gamesLost;
    wasActive_ = active;
    ballsBefore_ = balls;
    movesBefore_ = moves;
    stateBefore_ = state;

    const bool pending = records.flags.NamePending;
    if (pending && !namePendingBefore_) {
        tableWhenNamePending_ = HighScoreFileText(records.highScores);
    } else if (!pending && namePendingBefore_ &&
               HighScoreFileText(records.highScores) != tableWhenNamePending_) {
        ++tally_.namesEntered;
    }
    namePendingBefore_ = pending;
}

// A release now would throw: a ball in hand and at rest, the opening reveal over.
bool Monkey::CanThrow() {
    return StateOfPlay() == PlayState::Playing && TheGame().ThrowCanStart();
}

// A covered ball, chosen at random, whose colour matches the ball in hand (matching), does not
// (!matching), or any (nullopt). The top-left cell only when no other is left: a miss there
// holds every throw while it shows.
std::optional<Cell> Monkey::CoveredCell(std::optional<bool> matching) {
    const std::vector<Cell> cells =
        testing_support::CoveredBalls(TheGame(), Records().levelParams.BoardSize, matching);
    if (cells.empty()) return std::nullopt;
    const bool cornerLast = cells.size() > 1 && cells.back() == Cell{0, 0};
    const int choices = static_cast<int>(cells.size()) - (cornerLast ? 1 : 0);
    return cells[static_cast<std::size_t>(rng_.Below(choices))];
}

// ---- deciding ----

void Monkey::Think() {
    ++tally_.thinks;
    cursor_ = Now();
    if (VirtualMs() >= nextReportMs_) {
        // A long run tells how far it has come.
        std::printf("monkey: %llu of %.0f virtual minutes, run %d\n",
                    static_cast<unsigned long long>(VirtualMs() / 60000), options_.minutes,
                    tally_.runs);
        std::fflush(stdout);
        nextReportMs_ += kReportEveryMs;
    }
    const Screen screen = Current();

    // The first look at a new run: it read back what the last one saved.
    if (!loadChecked_ && Ready()) {
        loadChecked_ = true;
        if (SettingsFileText(Records().settings) != savedSettings_) {
            return Fail("the program read settings other than those saved");
        }
        if (HighScoreFileText(Records().highScores) != savedTable_) {
            return Fail("the program read a table other than the one saved");
        }
    }

    if (quitSent_ && ElapsedMs(Now(), quitSentAt_) > 10000) {
        return Fail("the program did not end within 10 virtual s of the close request");
    }
    if (!finishing_ && VirtualMs() >= budgetMs_) {
        finishing_ = true;
    }
    if (finishing_) {
        // Time is up: close the window; the program must end soon after.
        CloseTheWindow("close the window (time is up)");
        nextThink_ = cursor_ + 2000;
        return;
    }

    if (std::exchange(goalEndedRun_, false) || MissionComplete(screen)) {
        ++tally_.missionsDone;
        NextMission();
    } else if (mission_ != Mission::Wander && VirtualMs() > missionEnd_) {
        ++tally_.missionsAbandoned;
        Note(std::string("give up: ") + kMissionNames[static_cast<std::size_t>(mission_)]);
        NextMission();
    }

    ActOnMission(screen);
    if (!failure_.empty()) return;
    if (due_.empty()) {
        // Always something in the script: an empty one would end the run.
        MoveTo(RandomPoint());
    }
    // Reaction time, now and then a long look at the screen.
    std::uint32_t pause = rng_.Between(20u, 400u);
    if (mission_ == Mission::WinGame || mission_ == Mission::LoseGame) {
        pause = rng_.Between(30u, 300u);
    } else if (rng_.Chance(0.03)) {
        pause = rng_.Between(1000u, 15000u);
    }
    nextThink_ = cursor_ + pause;
}

void Monkey::NextMission() {
    if (plan_.empty()) {
        // Each round: every goal once, in a random order, with wandering in between; the first
        // round in a fixed order, so that a short run reaches everything early.
        std::vector<Mission> goals = {Mission::WinGame, Mission::Help,  Mission::LoseGame,
                                      Mission::Pickers, Mission::Pause, Mission::Exit,
                                      Mission::Close};
        if (cycles_ > 0) {
            for (std::size_t i = goals.size() - 1; i > 0; --i) {
                std::swap(goals[i],
                          goals[static_cast<std::size_t>(rng_.Below(static_cast<int>(i + 1)))]);
            }
        }
        for (Mission goal : goals) {
            plan_.push_back(goal);
            plan_.push_back(Mission::Wander);
        }
        ++cycles_;
    }
    mission_ = plan_.front();
    plan_.pop_front();
    missionStart_ = VirtualMs();
    // Wandering lasts a few seconds in a short run, up to a minute in a long one.
    const auto wanderMax = std::clamp<std::uint64_t>(budgetMs_ / 30, 6000, 60000);
    std::uint64_t length = 0;
    switch (mission_) {
        case Mission::Wander:
            length = wanderMax / 3 + rng_.Next() % (wanderMax - wanderMax / 3 + 1);
            break;
        case Mission::WinGame:
            length = std::uint64_t{8} * 60000;
            break;
        case Mission::LoseGame:
        case Mission::Pickers:
            length = std::uint64_t{3} * 60000;
            break;
        default:
            length = 90000;
            break;
    }
    missionEnd_ = missionStart_ + length;
    winsBefore_ = tally_.gamesWon;
    lossesBefore_ = tally_.gamesLost;
    helpBefore_ = tally_.helpOpens;
    pausesBefore_ = tally_.pauses;
    helpActions_ = 0;
    pickerClicks_ = 0;
    pickersSeen_.clear();
    // A win must beat the table's last row to reach the name entry: a table full of good
    // scores is reset first.
    resetTable_ =
        mission_ == Mission::WinGame && Records().highScores.HsScore(10).ToNumber() >= 250;
    Note(std::string("goal: ") + kMissionNames[static_cast<std::size_t>(mission_)]);
}

bool Monkey::MissionComplete(Screen screen) {
    const PlayState state = Ready() ? StateOfPlay() : PlayState::Idle;
    switch (mission_) {
        case Mission::Wander:
            return VirtualMs() >= missionEnd_;
        case Mission::WinGame:
            return tally_.gamesWon > winsBefore_ && screen != Screen::NameEntry &&
                   !(screen == Screen::Play && state == PlayState::Won);
        case Mission::LoseGame:
            return tally_.gamesLost > lossesBefore_ &&
                   !(screen == Screen::Play && state == PlayState::Lost);
        case Mission::Help:
            return tally_.helpOpens > helpBefore_ && screen != Screen::Help;
        case Mission::Pickers:
            return pickersSeen_.size() == 3 &&
                   (screen == Screen::Options || screen == Screen::MainMenu);
        case Mission::Pause:
            return tally_.pauses > pausesBefore_ && screen != Screen::Pause;
        case Mission::Exit:
        case Mission::Close:
            return false;  // the program ends
    }
    return false;
}

void Monkey::ActOnMission(Screen screen) {
    if (!Ready()) return;
    // The steering watchdog: every screen has a way back to the main menu.
    const bool towardsMenu = mission_ == Mission::Exit ||
                             (mission_ == Mission::Help && screen != Screen::Help) ||
                             (mission_ == Mission::WinGame && resetTable_) ||
                             (mission_ == Mission::Pickers && screen != Screen::Options &&
                              screen != Screen::Difficulty && screen != Screen::CoverPicker &&
                              screen != Screen::BackgroundPicker);
    if (towardsMenu && screen != Screen::MainMenu) {
        if (!steeringSince_) steeringSince_ = VirtualMs();
        if (VirtualMs() - *steeringSince_ > 150000) {
            return Fail(std::string("stuck on the ") + NameOf(screen) +
                        " for 150 virtual s while steering to the main menu");
        }
    } else {
        steeringSince_.reset();
    }

    // Noise: now and then a random action whatever the goal.
    const bool playing = mission_ == Mission::WinGame || mission_ == Mission::LoseGame;
    if (mission_ != Mission::Wander && rng_.Chance(playing ? 0.02 : 0.08)) {
        if (playing && screen == Screen::Play) {
            MoveTo(RandomPoint());
            Note("noise");
        } else {
            RandomAction(screen, false);
        }
        return;
    }

    switch (mission_) {
        case Mission::Wander:
            return Wander(screen);
        case Mission::WinGame:
            if (resetTable_) {
                if (screen == Screen::HighScores) {
                    // After a game the button says "Main Menu"; from the main menu, "Reset".
                    const bool afterAGame = Records().flags.GameActive;
                    ClickControl(program_->screens.HighScoreTable().reset,
                                 afterAGame ? "Main Menu" : "Reset");
                    resetTable_ = afterAGame;
                    return;
                }
                return SteerTo(Screen::HighScores, screen);
            }
            if (screen == Screen::NameEntry) return EnterAName();
            if (screen == Screen::Play) return PlayTheGame(true);
            return SteerTo(Screen::Play, screen);
        case Mission::LoseGame:
            if (screen == Screen::Play) return PlayTheGame(false);
            if (screen == Screen::NameEntry) return EnterAName();
            return SteerTo(Screen::Play, screen);
        case Mission::Help:
            if (screen == Screen::Help) {
                if (++helpActions_ > rng_.Between(3, 12)) {
                    if (rng_.Chance(0.5)) {
                        Key(kKeyEscape, 0, "Esc");
                    } else {
                        auto& viewer = program_->screens.Menu().TheHelp.Viewer();
                        const gdi::Rect form = viewer.ScreenRect();
                        Click(PointIn(viewer.CloseBoxRect().Offset(form.left, form.top), false));
                        Note("click the close box");
                    }
                    return;
                }
                return HelpAction();
            }
            return SteerTo(Screen::Help, screen);
        case Mission::Pickers: {
            GameScreens& s = program_->screens;
            if (screen == Screen::Difficulty || screen == Screen::CoverPicker ||
                screen == Screen::BackgroundPicker) {
                if (!pickersSeen_.contains(screen)) pickerClicks_ = 0;
                pickersSeen_.insert(screen);
                if (pickerClicks_++ < rng_.Between(1, 3)) {
                    if (screen == Screen::Difficulty) {
                        // Mostly the easy levels: their games are short.
                        const int level =
                            1 +
                            static_cast<int>(rng_.Weighted(std::array<double, 4>{5, 3, 1.5, 1}));
                        return ClickControl(s.Difficulty().Logo[level], "a level");
                    }
                    if (screen == Screen::CoverPicker) {
                        return ClickControl(s.CoverPicker().Brick[rng_.Below(6)], "a cover");
                    }
                    std::vector<const forms::Control*> shown;
                    for (const auto& [index, thumbnail] : s.BackgroundPicker().bg) {
                        if (thumbnail.Visible()) shown.push_back(&thumbnail);
                    }
                    if (!shown.empty()) {
                        return ClickControl(*shown[static_cast<std::size_t>(
                                                rng_.Below(static_cast<int>(shown.size())))],
                                            "a background");
                    }
                }
                if (screen == Screen::Difficulty) return ClickControl(s.Difficulty().GoBack, "Ok");
                if (screen == Screen::CoverPicker)
                    return ClickControl(s.CoverPicker().GoBack, "Ok");
                return ClickControl(s.BackgroundPicker().GoBack, "Ok");
            }
            if (screen == Screen::Options) {
                if (rng_.Chance(0.15)) return ClickControl(s.Options().Butoane[2], "Sound");
                for (const auto& [target, index] :
                     {std::pair{Screen::Difficulty, 3}, std::pair{Screen::CoverPicker, 4},
                      std::pair{Screen::BackgroundPicker, 5}}) {
                    if (!pickersSeen_.contains(target)) {
                        return ClickControl(s.Options().Butoane[index], "a picker");
                    }
                }
                return;
            }
            return SteerTo(Screen::Options, screen);
        }
        case Mission::Pause:
            if (screen == Screen::Pause) return PauseMenuChoice();
            if (screen == Screen::Play && StateOfPlay() == PlayState::Playing) {
                if (rng_.Chance(0.5)) return Key(kKeyEscape, 0, "Esc");
                return PlayTheGame(rng_.Chance(0.5));
            }
            if (screen == Screen::Play) return Key(kKeyN, 0, "N");
            if (screen == Screen::NameEntry) return EnterAName();
            return SteerTo(Screen::Play, screen);
        case Mission::Exit:
            if (screen == Screen::MainMenu) {
                return ClickControl(program_->screens.Menu().Butoane[5], "Exit");
            }
            return SteerTo(Screen::MainMenu, screen);
        case Mission::Close:
            return CloseTheWindow("close the window");
    }
}

// One step from the screen shown towards target, by the way a player would take.
void Monkey::SteerTo(Screen target, Screen screen) {
    GameScreens& s = program_->screens;
    const bool active = Records().flags.GameActive;
    if (screen == target) return;
    switch (screen) {
        case Screen::MainMenu: {
            MeniuPrincipal& menu = s.Menu();
            switch (target) {
                case Screen::Play:
                    return ClickControl(menu.Butoane[1], "New Game");
                case Screen::Options:
                case Screen::Difficulty:
                case Screen::CoverPicker:
                case Screen::BackgroundPicker:
                    return ClickControl(menu.Butoane[2], "Options");
                case Screen::HighScores:
                    return ClickControl(menu.Butoane[3], "Highscore");
                case Screen::Help:
                    return ClickControl(menu.Butoane[4], "Help");
                default:
                    return;
            }
        }
        case Screen::Options:
            if (target == Screen::Difficulty)
                return ClickControl(s.Options().Butoane[3], "Difficulty");
            if (target == Screen::CoverPicker) return ClickControl(s.Options().Butoane[4], "Cover");
            if (target == Screen::BackgroundPicker) {
                return ClickControl(s.Options().Butoane[5], "Background");
            }
            return ClickControl(s.Options().Butoane[6], "Back");
        case Screen::Difficulty:
            return ClickControl(s.Difficulty().GoBack, "Ok");
        case Screen::CoverPicker:
            return ClickControl(s.CoverPicker().GoBack, "Ok");
        case Screen::BackgroundPicker:
            return ClickControl(s.BackgroundPicker().GoBack, "Ok");
        case Screen::HighScores:
            if (active && target == Screen::Play)
                return ClickControl(s.HighScoreTable().butok, "Play Again");
            if (active) return ClickControl(s.HighScoreTable().reset, "Main Menu");
            return ClickControl(s.HighScoreTable().butok, "Ok");
        case Screen::NameEntry:
            return EnterAName();
        case Screen::Play:
            return Key(kKeyX, 0, "X");
        case Screen::Pause:
            if (target == Screen::Play) return Key(kKeyEscape, 0, "Esc");
            return Key(kKeyX, 0, "X");
        case Screen::Help:
            return Key(kKeyEscape, 0, "Esc");
        case Screen::None:
            // No form is active: a click anywhere may bring one forward.
            Click(RandomPoint());
            return Note("click with no active form");
    }
}

// The cheat who knows the board: a throw at a ball of the colour in hand to win, of another
// colour to lose; then a click on the picture the game ends with.
void Monkey::PlayTheGame(bool toWin) {
    Game& game = TheGame();
    if (game.winpict.Visible() || game.losepict.Visible()) {
        forms::PictureBox& picture = game.winpict.Visible() ? game.winpict : game.losepict;
        cursor_ += rng_.Between(200u, 1500u);  // a look at the picture first
        return ClickControl(picture,
                            game.winpict.Visible() ? "the win picture" : "the loss picture");
    }
    if (Records().flags.Paused) return Key(kKeyEscape, 0, "Esc (resume)");
    if (!CanThrow()) {
        const gdi::Rect field = ScreenBounds(game.field);
        MoveTo(PointIn(field, false));
        return Note("aim");
    }
    std::optional<Cell> cell = CoveredCell(toWin);
    if (!cell) cell = CoveredCell(std::nullopt);
    if (!cell) return;
    const auto [x, y] = game.geometry.CellCentre(cell->c, cell->r);
    const gdi::Point p = FieldPoint(x, y);
    MoveTo(p);
    Click(p);
    Note(std::string("throw at cell ") + std::to_string(cell->c) + "," + std::to_string(cell->r) +
         (toWin ? " (a match)" : " (a miss)"));
}

// A name typed into the box (sometimes edited), then confirmed by Enter or by "Ok".
void Monkey::EnterAName() {
    frmHscore& entry = program_->screens.NameEntry();
    if (rng_.Chance(0.3)) Key(kKeyHome, backend::kShiftMask, "Shift+Home");
    if (rng_.Chance(0.7)) Type(RandomText(rng_.Between(0, 24)));
    if (rng_.Chance(0.3)) Key(kKeyBackspace, 0, "Backspace");
    if (rng_.Chance(0.5) && entry.txtUserName.HasFocus()) {
        Key(kKeyEnter, rng_.Chance(0.2) ? backend::kShiftMask : 0, "Enter");
    } else {
        ClickControl(entry.cmdok, "Ok");
    }
}

void Monkey::HelpAction() {
    auto& viewer = program_->screens.Menu().TheHelp.Viewer();
    const gdi::Rect form = viewer.ScreenRect();
    switch (rng_.Below(6)) {
        case 0: {
            static constexpr std::array<int, 7> kKeys = {
                kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown, kKeySpace, kKeyHome, kKeyEnd};
            return Key(kKeys[static_cast<std::size_t>(rng_.Below(7))],
                       rng_.Chance(0.2) ? backend::kShiftMask : 0);
        }
        case 1:
            return Wheel(PointIn(viewer.ContentRect().Offset(form.left, form.top), false));
        case 2:
            if (viewer.HasScrollBar()) {
                Click(PointIn(viewer.ScrollTrackRect().Offset(form.left, form.top), false));
                return Note("click the scroll track");
            }
            return Key(kKeyDown);
        case 3:
            if (viewer.HasScrollBar()) {
                const gdi::Rect thumb = viewer.ScrollThumbRect().Offset(form.left, form.top);
                const gdi::Rect track = viewer.ScrollTrackRect().Offset(form.left, form.top);
                return Drag(PointIn(thumb, true),
                            {thumb.left + 2, rng_.Between(track.top - 40, track.bottom + 40)});
            }
            return Key(kKeyPageDown);
        default:
            return RandomAction(Screen::Help, false);
    }
}

void Monkey::PauseMenuChoice() {
    PauseMenu& pause = program_->screens.Pause();
    switch (rng_.Below(8)) {
        case 0:
            return ClickControl(pause.Butoane[1], "Resume Game");
        case 1:
            return ClickControl(pause.Butoane[2], "New Game");
        case 2:
            return ClickControl(pause.Butoane[3], "End Game");
        case 3:
            return Key(kKeyEscape, 0, "Esc");
        case 4:
            return Key(kKeyN, 0, "N");
        case 5:
            return Key(kKeyX, 0, "X");
        default:
            return RandomAction(Screen::Pause, false);
    }
}

void Monkey::Wander(Screen screen) {
    if (screen == Screen::Play && Ready() && rng_.Chance(0.35)) {
        Game& game = TheGame();
        if (StateOfPlay() == PlayState::Playing && rng_.Chance(0.6)) {
            // A throw at any ball, or anywhere on the field.
            if (std::optional<Cell> cell = CoveredCell(std::nullopt); cell && rng_.Chance(0.7)) {
                return PlayTheGame(rng_.Chance(0.3));
            }
            Click(PointIn(ScreenBounds(game.field), false));
            return Note("click on the field");
        }
        MoveTo(PointIn(ScreenBounds(game.field), false));
        return Note("move over the field");
    }
    if (screen == Screen::NameEntry && rng_.Chance(0.3)) return EnterAName();
    if (screen == Screen::Help && rng_.Chance(0.5)) return HelpAction();
    RandomAction(screen, true);
}

// Anything a player could do, aimed mostly at the screen's own controls.
void Monkey::RandomAction(Screen screen, bool mayEnd) {
    enum Kind {
        kControl,
        kPoint,
        kDrag,
        kKeyPress,
        kText,
        kWheel,
        kOther,
        kDouble,
        kMoves,
        kChord,
        kQuit
    };
    const std::array<double, 11> weights = {30, 8, 6, 22, 6, 3, 3, 3, 5, 2, mayEnd ? 0.25 : 0};
    switch (static_cast<Kind>(rng_.Weighted(weights))) {
        case kControl: {
            const forms::Control* control = RandomControl(rng_.Chance(0.6));
            // "Exit" ends the run; the monkey seldom takes it by chance.
            if (control != nullptr && screen == Screen::MainMenu &&
                control == &program_->screens.Menu().Butoane[5] && rng_.Chance(0.85)) {
                control = nullptr;
            }
            if (control == nullptr) {
                Click(RandomPoint());
                return Note("click anywhere");
            }
            const gdi::Point p = PointIn(ScreenBounds(*control), rng_.Chance(0.5));
            MoveTo(p);
            Click(p);
            return Note("click a control");
        }
        case kPoint:
            Click(RandomPoint(), backend::kLeftButton, rng_.Chance(0.1) ? rng_.Between(1, 7) : 0);
            return Note("click anywhere");
        case kDrag: {
            const forms::Control* from = RandomControl(false);
            return Drag(from != nullptr && rng_.Chance(0.6) ? PointIn(ScreenBounds(*from), false)
                                                            : RandomPoint(),
                        RandomPoint());
        }
        case kKeyPress: {
            static constexpr std::array<int, 22> kKeys = {
                kKeyEscape, kKeyN,     kKeyX,     kKeyLeft,   kKeyUp,       kKeyRight,
                kKeyDown,   kKeySpace, kKeyEnter, kKeyTab,    kKeyF1,       kKeyBackspace,
                kKeyDelete, kKeyHome,  kKeyEnd,   kKeyPageUp, kKeyPageDown, kKeyA,
                kKeyF1 + 3, 0,         0,         0};
            int code = kKeys[static_cast<std::size_t>(rng_.Below(22))];
            if (code == 0) code = rng_.Chance(0.7) ? rng_.Between('A', 'Z') : rng_.Between(1, 254);
            int shift = 0;
            if (rng_.Chance(0.2)) shift = rng_.Between(1, 7);
            return Key(code, shift);
        }
        case kText:
            return Type(RandomText(rng_.Between(1, 12)));
        case kWheel:
            return Wheel(RandomPoint());
        case kOther:
            Click(RandomPoint(), rng_.Chance(0.5) ? backend::kRightButton : backend::kMiddleButton);
            return Note("right or middle click");
        case kDouble: {
            const forms::Control* control = RandomControl(false);
            return DoubleClick(control != nullptr ? PointIn(ScreenBounds(*control), true)
                                                  : RandomPoint());
        }
        case kMoves:
            for (int i = rng_.Between(1, 6); i > 0; --i) MoveTo(RandomPoint());
            return Note("move the mouse");
        case kChord: {
            // A modifier held down over another key and a click.
            const int modifier = std::array{kKeyShift, kKeyControl,
                                            kKeyAlt}[static_cast<std::size_t>(rng_.Below(3))];
            const int mask = modifier == kKeyShift     ? backend::kShiftMask
                             : modifier == kKeyControl ? backend::kCtrlMask
                                                       : backend::kAltMask;
            Emit(rng_.Between(0u, 50u), backend::KeyDown{modifier, mask, false});
            Key(rng_.Between('A', 'Z'), mask);
            Click(RandomPoint(), backend::kLeftButton, mask);
            Emit(rng_.Between(0u, 80u), backend::KeyUp{modifier, 0});
            return Note("modifier chord");
        }
        case kQuit:
            return CloseTheWindow("close the window");
    }
}

// ---- input ----

void Monkey::Emit(std::uint32_t delay, Event e) {
    cursor_ += delay;
    program_->headless.At(cursor_, std::move(e));
    due_.push_back(cursor_);
    ++tally_.events;
}

void Monkey::Note(const std::string& action) {
    std::ostringstream line;
    line << "[run " << tally_.runs << ", "
         << (program_ ? static_cast<double>(VirtualMs()) / 1000 : 0) << " s, "
         << (program_ ? NameOf(Current()) : "-") << "] " << action;
    const std::string text = line.str();
    for (char c : action)
        traceHash_ = (traceHash_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    traceHash_ = (traceHash_ ^ cursor_) * 1099511628211ULL;
    if (options_.trace) std::printf("%s\n", text.c_str());
    recent_.push_back(text);
    if (recent_.size() > 40) recent_.pop_front();
}

gdi::Point Monkey::RandomPoint() {
    // Now and then just outside the screen's edge.
    const int w = program_->headless.ScreenWidth();
    const int h = program_->headless.ScreenHeight();
    return {rng_.Between(-2, w + 1), rng_.Between(-2, h + 1)};
}

gdi::Rect Monkey::ScreenBounds(const forms::Control& control) {
    const gdi::Rect form = control.Parent().ScreenRect();
    return control.PixelBounds().Offset(form.left, form.top);
}

// The centre of r or a random point in it, kept on the screen.
gdi::Point Monkey::PointIn(const gdi::Rect& r, bool centre) {
    const gdi::Rect screen{0, 0, program_->headless.ScreenWidth(),
                           program_->headless.ScreenHeight()};
    gdi::Rect area = r.Intersect(screen);
    if (area.Empty()) area = r;
    if (area.Empty()) return RandomPoint();
    if (centre) return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    return {rng_.Between(area.left, area.right - 1), rng_.Between(area.top, area.bottom - 1)};
}

gdi::Point Monkey::FieldPoint(double x, double y) {
    Game& game = TheGame();
    const gdi::Rect inner = game.field.InnerPixelBounds();
    const gdi::Rect form = game.ScreenRect();
    return {form.left + inner.left + static_cast<int>(std::floor(x)),
            form.top + inner.top + static_cast<int>(std::floor(y))};
}

void Monkey::MoveTo(gdi::Point p) {
    Emit(rng_.Between(0u, 40u), backend::MouseMove{p.x, p.y, 0, 0});
    pointer_ = p;
}

// A press and a release, sometimes with time for a frame or two in between.
void Monkey::Click(gdi::Point p, int button, int shift) {
    if (!(p == pointer_)) Emit(rng_.Between(0u, 30u), backend::MouseMove{p.x, p.y, 0, shift});
    pointer_ = p;
    Emit(rng_.Between(0u, 30u), backend::MouseDown{p.x, p.y, button, shift, 1});
    Emit(rng_.Chance(0.5) ? 0u : rng_.Between(1u, 150u), backend::MouseUp{p.x, p.y, button, shift});
}

void Monkey::ClickControl(const forms::Control& control, const char* what) {
    const gdi::Point p = PointIn(ScreenBounds(control), rng_.Chance(0.5));
    MoveTo(p);
    Click(p);
    Note(std::string("click ") + what);
}

void Monkey::DoubleClick(gdi::Point p) {
    Click(p);
    Emit(rng_.Between(20u, 200u), backend::MouseDown{p.x, p.y, backend::kLeftButton, 0, 2});
    Emit(rng_.Between(0u, 60u), backend::MouseUp{p.x, p.y, backend::kLeftButton, 0});
    Note("double click");
}

// Press at from, moves with the button held, release at to.
void Monkey::Drag(gdi::Point from, gdi::Point to) {
    const int button = rng_.Chance(0.85) ? backend::kLeftButton : backend::kRightButton;
    MoveTo(from);
    Emit(rng_.Between(0u, 50u), backend::MouseDown{from.x, from.y, button, 0, 1});
    const int steps = rng_.Between(1, 8);
    for (int i = 1; i <= steps; ++i) {
        const int x = from.x + (to.x - from.x) * i / steps;
        const int y = from.y + (to.y - from.y) * i / steps;
        Emit(rng_.Between(5u, 80u), backend::MouseMove{x, y, button, 0});
    }
    Emit(rng_.Between(0u, 100u), backend::MouseUp{to.x, to.y, button, 0});
    pointer_ = to;
    Note("drag");
}

// A key as a keyboard sends it: KeyDown, the text it types (a letter, a digit or Space
// without Ctrl or Alt), KeyUp; held for a moment.
void Monkey::Key(int keyCode, int shift, const char* what) {
    Emit(rng_.Between(0u, 40u), backend::KeyDown{keyCode, shift, false});
    if (rng_.Chance(0.05)) Emit(rng_.Between(30u, 60u), backend::KeyDown{keyCode, shift, true});
    const bool types = (shift & (backend::kCtrlMask | backend::kAltMask)) == 0 &&
                       ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9') ||
                        keyCode == kKeySpace);
    if (types) {
        char c = static_cast<char>(keyCode);
        if (keyCode >= 'A' && keyCode <= 'Z' && (shift & backend::kShiftMask) == 0) {
            c = static_cast<char>(c - 'A' + 'a');
        }
        Emit(0, backend::TextInput{std::string(1, c)});
    }
    Emit(rng_.Chance(0.5) ? 0u : rng_.Between(1u, 120u), backend::KeyUp{keyCode, shift});
    Note(what != nullptr ? std::string("key ") + what
                         : "key " + std::to_string(keyCode) + " shift " + std::to_string(shift));
}

// Text as an input method delivers it: one event per character or a few characters at once,
// never splitting a character's bytes.
void Monkey::Type(const std::string& text) {
    const auto continuation = [&text](std::size_t i) {
        return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        for (int chars = rng_.Between(1, 4); chars > 0 && end < text.size(); --chars) {
            ++end;
            while (continuation(end)) ++end;
        }
        Emit(rng_.Between(0u, 60u), backend::TextInput{text.substr(pos, end - pos)});
        pos = end;
    }
    Note("type \"" + text + "\"");
}

void Monkey::CloseTheWindow(const char* what) {
    Emit(rng_.Between(0u, 100u), backend::Quit{});
    if (!quitSent_) quitSentAt_ = cursor_;
    quitSent_ = true;
    Note(what);
}

void Monkey::Wheel(gdi::Point p) {
    Emit(rng_.Between(0u, 30u), backend::MouseWheel{p.x, p.y, rng_.Between(-5, 5)});
    Note("wheel");
}

// Letters, digits, spaces, punctuation (quotes and commas among them), accented and other
// scripts, emoji, and now and then a byte that is no UTF-8 at all.
std::string Monkey::RandomText(int maxChars) {
    static constexpr std::array<std::string_view, 28> kPieces = {
        "a",  "Z",  "q",    "7",    " ",    "\"",       ",",  "&",   "#", "'",
        "\\", "é",  "ß",    "Ω",    "Ж",    "中",       "😀",  "ñ",   "Å", "-",
        ".",  "\t", "\x7f", "\xc3", "\xff", "\xe2\x82", "&&", "\r\n"};
    std::string text;
    const int count = maxChars <= 0 ? 0 : rng_.Between(1, maxChars);
    for (int i = 0; i < count; ++i) {
        // Mostly plain letters.
        if (rng_.Chance(0.6)) {
            text += static_cast<char>(rng_.Chance(0.5) ? rng_.Between('a', 'z')
                                                       : rng_.Between('A', 'Z'));
        } else {
            text += kPieces[static_cast<std::size_t>(rng_.Below(static_cast<int>(kPieces.size())))];
        }
    }
    return text;
}

// A visible control of the active form, or nullptr.
const forms::Control* Monkey::RandomControl(bool focusableOnly) {
    const forms::Form* form = program_->app.ActiveForm();
    if (form == nullptr) return nullptr;
    std::vector<const forms::Control*> candidates;
    for (const forms::Control* control : form->Controls()) {
        if (!control->Visible() || control->PixelBounds().Empty()) continue;
        if (focusableOnly && !control->Focusable()) continue;
        candidates.push_back(control);
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(rng_.Below(static_cast<int>(candidates.size())))];
}

// ---- the tests -----------------------------------------------------------------------------

// A program folder of the test's own, fresh from the generated files: the program saves into it.
fs::path CopyProgramFolder(const std::string& name) {
    return testing_support::CopyProgramFolder(testing_support::TestFolder() / name);
}

// The files the program saved last read back with the readers.
void ExpectFilesReadBack(const fs::path& folder) {
    Settings settings;
    HighScores table;
    ASSERT_NO_THROW(ReadSettingsFile(folder / "Zarvellion.cfg", settings));
    ASSERT_NO_THROW(ReadHighScoreFile(folder / "Zarvellion.hs", table));
    std::ifstream cfg(folder / "Zarvellion.cfg", std::ios::binary);
    std::ifstream hs(folder / "Zarvellion.hs", std::ios::binary);
    std::ostringstream cfgBytes;
    std::ostringstream hsBytes;
    cfgBytes << cfg.rdbuf();
    hsBytes << hs.rdbuf();
    EXPECT_EQ(SettingsFileText(settings), cfgBytes.str());
    EXPECT_EQ(HighScoreFileText(table), hsBytes.str());
    EXPECT_GE(settings.Difficulty, 1);
    EXPECT_LE(settings.Difficulty, 4);
}

// Random input across every screen for ZV_MONKEY_MINUTES of virtual time: no fatal error, no
// hang, the saved files read back at every start and at the end, and every screen, won and lost
// games, names, the help, "Exit" and closing the window all reached.
TEST(Monkey, RandomInputAcrossEveryScreen) {
    const MonkeyOptions options = OptionsFromEnvironment();
    const fs::path folder = CopyProgramFolder("Zarvellion");
    Monkey monkey(options, folder);
    {
        const RealTimeWatchdog watchdog(options.seed, options.realLimitSeconds,
                                        options.stallSeconds, monkey.Progress());
        monkey.RunAll();
    }
    const Tally& t = monkey.Counts();
    std::printf("monkey: %s\n", Summary(t).c_str());
    ASSERT_EQ(monkey.Failure(), "");
    EXPECT_GE(t.virtualMinutes, options.minutes);
    ExpectFilesReadBack(folder);

    for (int s = 1; s < kScreenCount; ++s) {
        EXPECT_GE(t.visits[static_cast<std::size_t>(s)], 1)
            << "never reached the " << kScreenNames[static_cast<std::size_t>(s)];
    }
    EXPECT_GE(t.gamesStarted, 2);
    EXPECT_GE(t.gamesWon, 1);
    EXPECT_GE(t.gamesLost, 1);
    EXPECT_GE(t.namesEntered, 1);
    EXPECT_GE(t.helpOpens, 1);
    EXPECT_GE(t.pauses, 1);
    EXPECT_GE(t.exits, 1);
    EXPECT_GE(t.closeRequests, 1);
}

// The same seed plays the same run: a failure can be replayed from the seed it prints.
TEST(Monkey, SameSeedPlaysTheSameRun) {
    MonkeyOptions options;
    options.seed = 77;
    options.minutes = 0.5;
    const auto play = [&options](const std::string& name) {
        const fs::path folder = CopyProgramFolder(name);
        auto monkey = std::make_unique<Monkey>(options, folder);
        monkey->RunAll();
        return monkey;
    };
    const auto first = play("replay_1");
    const auto second = play("replay_2");
    ASSERT_EQ(first->Failure(), "");
    ASSERT_EQ(second->Failure(), "");
    EXPECT_GT(first->Counts().events, 100);
    EXPECT_EQ(first->TraceHash(), second->TraceHash());
    EXPECT_TRUE(first->Counts() == second->Counts()) << Summary(first->Counts()) << "\n"
                                                     << Summary(second->Counts());
}

// The real-time watchdog ends a run whose virtual clock stops, naming the seed.
TEST(MonkeyDeathTest, RealTimeWatchdogAbortsARunThatMakesNoProgress) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const std::atomic<std::uint64_t> progress{1234};
            const RealTimeWatchdog watchdog(99, 60, 0.3, progress);
            for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        },
        "no progress of the virtual clock.*seed 99.*the program hangs");
}

}  // namespace
}  // namespace zv
