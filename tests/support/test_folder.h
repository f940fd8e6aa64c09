#pragma once

// The folder of its own that each test writes its files into.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zv::testing_support {

namespace test_folder_detail {

// The test whose folder has been emptied in this process; forgotten at every test's end, so
// that a test run again in the same process (--gtest_repeat) starts from an empty folder too.
inline std::string& EmptiedFor() {
    static std::string name;
    return name;
}

class ForgetTheEmptiedFolder final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { EmptiedFor().clear(); }
};

}  // namespace test_folder_detail

/// @brief The running test's own folder for the files it writes:
/// `<test program's folder>/<test program>_files/<Suite.Test>`, a parameterised test's '/'
/// written as '-'.
///
/// ctest runs every test as a process of its own, many side by side, so a test writes only
/// here: no other test shares the folder, and the same test of another build has its own in
/// that build. The folder is emptied the first time the test asks for it and kept after the
/// test, to look at what it wrote.
inline std::filesystem::path TestFolder() {
    namespace fs = std::filesystem;
    ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    const ::testing::TestInfo* test = unit.current_test_info();
    if (test == nullptr) throw std::logic_error("TestFolder() is for the body of a test");
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    const fs::path program = fs::read_symlink("/proc/self/exe");
    fs::path folder = program.parent_path() / (program.filename().string() + "_files") / name;

    static const bool listening = [&unit] {
        unit.listeners().Append(new test_folder_detail::ForgetTheEmptiedFolder);
        return true;
    }();
    (void)listening;
    std::string& emptied = test_folder_detail::EmptiedFor();
    if (emptied != name) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        emptied = name;
    }
    return folder;
}

}  // namespace zv::testing_support
