#pragma once

// Running a check as a user without privileges, so that file permissions apply, also when the
// tests run as root (as CI does); and a folder of the test's own that such a user can reach.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/vb/runtime_error.h"

namespace zv::testing_support {

/// The user and group id that root drops to: nobody.
inline constexpr id_t kNobody = 65534;

/// @brief Runs body as a user without privileges and returns its result (0 to 254): in a forked
/// child with the user and group id of nobody and the given supplementary groups when the test
/// runs as root, directly otherwise. 255 when the child could not drop its privileges, -1 when
/// it did not end normally.
inline int RunUnprivileged(const std::function<int()>& body,
                           const std::vector<gid_t>& groups = {}) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0 ||
            ::setuid(kNobody) != 0) {
            ::_exit(255);
        }
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// @brief The number of the run-time error that call raises as a user without privileges, or 0.
inline int ErrorAsUnprivilegedUser(const std::function<void()>& call,
                                   const std::vector<gid_t>& groups = {}) {
    return RunUnprivileged(
        [&call] {
            try {
                call();
                return 0;
            } catch (const vb::RuntimeError& error) {
                return error.Code();
            }
        },
        groups);
}

/// @brief A fresh folder of the running test's own that a user without privileges can reach:
/// in the system's temporary folder, named after the test and the process, since the build's
/// folders may lie where only their owner may enter. Removed, with its permissions given back,
/// when the object goes.
class ReachableFolder {
public:
    ReachableFolder() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "zv_" + std::to_string(::getpid());
        if (test != nullptr)
            name += std::string("_") + test->test_suite_name() + "." + test->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        Remove();
        std::filesystem::create_directories(path_);
    }
    ~ReachableFolder() { Remove(); }
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    // A test may have taken every permission from a file or folder inside.
    void Remove() const {
        namespace fs = std::filesystem;
        std::error_code ignored;
        if (!fs::exists(path_, ignored)) return;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::recursive_directory_iterator it(path_, ignored), end; it != end;
             it.increment(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
};

}  // namespace zv::testing_support
