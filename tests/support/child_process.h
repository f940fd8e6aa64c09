#pragma once

// Test helpers that start other processes: a child with its stderr readable, and an X server
// of the test's own (Xvfb) for tests that need a real display.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zv::testing_support {

using Clock = std::chrono::steady_clock;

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
        args.reserve(argv.size() + 1);
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        environment.insert(environment.end(), env.begin(), env.end());
        std::vector<char*> envp;
        envp.reserve(environment.size() + 1);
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
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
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
        server_.emplace(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                     "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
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

}  // namespace zv::testing_support
