// The game as a player's desktop runs it: the real program on a virtual X display, ended by
// SIGTERM or SIGINT on the main menu and while its error message shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry);
    }
    return files;
}

// A child process started with posix_spawn, its stderr (and optionally another pipe) readable,
// killed and reaped when it goes out of scope.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          int extraPipeWriteFd = -1) {
        int err[2];
        if (::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        // The signals a desktop sends keep their default action in the child, whatever this
        // process inherited (a background shell ignores SIGINT).
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        environment.insert(environment.end(), env.begin(), env.end());
        std::vector<char*> envp;
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        const int rc = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(err[1]);
        if (extraPipeWriteFd >= 0) ::close(extraPipeWriteFd);
        stderr_ = err[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + argv[0]);
        }
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stderr_ >= 0) ::close(stderr_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }

    /// Reads stderr until it holds text or the time is up; everything read so far.
    std::string WaitForStderr(const std::string& text, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (err_.find(text) == std::string::npos && Clock::now() < until) {
            pollfd p{stderr_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - Clock::now());
            if (::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
            char buffer[512];
            const ssize_t n = ::read(stderr_, buffer, sizeof buffer);
            if (n <= 0) break;
            err_.append(buffer, static_cast<std::size_t>(n));
        }
        return err_;
    }

    /// Whether the process has ended (reaping it) without waiting.
    bool Ended() {
        if (status_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
    }
    /// Waits for the end up to limit; the wait status, or nothing when it still runs.
    std::optional<int> WaitForEnd(std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (!Ended() && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }

    /// Whether the process has a handler for sig (it has set itself up to hear it).
    bool Catches(int sig) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0) {
                const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
                return (mask >> (sig - 1)) & 1u;
            }
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int stderr_ = -1;
    std::string err_;
    std::optional<int> status_;
};

// An X server of its own for the test suite, on a display number it picks itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        server_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd",
                                                 std::to_string(fds[1]), "-screen", "0",
                                                 "1024x768x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start");
        name_ = ":" + number;
    }
    const std::string& Name() const { return name_; }

private:
    std::optional<Child> server_;
    std::string name_;
};

class ProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "scripts/setup.sh installs Xvfb (xvfb)";
        display_ = new VirtualDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    // A copy of the program folder with the game in it: the game's folder is its own.
    static fs::path CopyProgram(const std::string& name) {
        const fs::path root = fs::path(ZV_TEST_OUTPUT) / "process" / name;
        fs::remove_all(root);
        fs::create_directories(root.parent_path());
        fs::copy(ZV_PROGRAM_FOLDER, root, fs::copy_options::recursive);
        std::ofstream(root / "Zarvellion.cfg", std::ios::binary | std::ios::trunc)
            << "1,1,1,1,15,600,3000,#TRUE#\r\n";
        return root;
    }

    static Child StartGame(const fs::path& folder) {
        return Child({(folder / "zarvellion").string()},
                     {"DISPLAY=" + display_->Name(), "SDL_AUDIODRIVER=dummy"});
    }

    static VirtualDisplay* display_;
};

VirtualDisplay* ProcessTest::display_ = nullptr;

struct SignalCase {
    const char* name;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class SignalTest : public ProcessTest, public testing::WithParamInterface<SignalCase> {};

// On the main menu the signal is a close request: both files saved, status 0.
TEST_P(SignalTest, OnTheMainMenuSavesAndEndsWithStatusZero) {
    const fs::path folder = CopyProgram(std::string("menu_") + GetParam().name);
    Child game = StartGame(folder);
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!game.Catches(GetParam().signal) && !game.Ended() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(game.Catches(GetParam().signal)) << game.WaitForStderr("", {});
    ::kill(game.Pid(), GetParam().signal);

    const std::optional<int> status = game.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.WaitForStderr("", {});
    EXPECT_EQ(ReadBytes(folder / "Zarvellion.cfg"),
              "1\r\n1\r\n1\r\n1\r\n15\r\n600\r\n3000\r\n#TRUE#\r\n")
        << "saved, one value per line";
}

// While the run-time error's message shows, the signal ends the program as closing the box
// would: status 1, nothing saved.
TEST_P(SignalTest, WhileAnErrorShowsEndsWithItsStatusAndSavesNothing) {
    const fs::path folder = CopyProgram(std::string("error_") + GetParam().name);
    fs::remove(folder / "Level.cfg");
    const auto before = FilesIn(folder);
    Child game = StartGame(folder);
    const std::string line = "zarvellion: Run-time error '53': File not found";
    ASSERT_NE(game.WaitForStderr(line, std::chrono::seconds(10)).find(line), std::string::npos);
    EXPECT_FALSE(game.WaitForEnd(std::chrono::milliseconds(500))) << "the message waits";
    ::kill(game.Pid(), GetParam().signal);

    const std::optional<int> status = game.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "the signal did not end the program";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(FilesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(SignalCase{"Sigterm", SIGTERM},
                                         SignalCase{"Sigint", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zv
