/*
 * Checks ResolvePath, which turns a relative name written with backslashes, slashes or both into a
 * path under a root, and ProgramFolder. ResolvePath fixes the case of each component that exists
 * on disk and keeps components that match nothing as written. The fixture builds the same small
 * tree before every test, and each case compares the result with the root joined to the expected
 * spelling.
 */
#include "platform/vb/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_folder.h"

namespace zv::vb {
namespace {

namespace fs = std::filesystem;

// A small program folder with names in mixed case:
//   Graphics/Brick3.gif  Graphics/Backgrounds/Bg1.JPG  Graphics/Backgrounds/Backgrounds.cfg
//   graphics2/           Data/README.txt  Data/Readme.txt  Data/readme.TXT
class ResolvePathTest : public testing::Test {
protected:
    // SetUp runs before each test, so every test sees the tree listed above.
    void SetUp() override {
        root_ = testing_support::TestFolder();
        fs::create_directories(root_ / "Graphics" / "Backgrounds");
        fs::create_directories(root_ / "graphics2");
        fs::create_directories(root_ / "Data");
        Touch("Graphics/Brick3.gif");
        Touch("Graphics/Backgrounds/Bg1.JPG");
        Touch("Graphics/Backgrounds/Backgrounds.cfg");
        Touch("Data/README.txt");
        // Data holds three names that differ only in case, so one component can have several
        // candidates.
        Touch("Data/Readme.txt");
        Touch("Data/readme.TXT");
    }

    // Writing one byte creates the file; the temporary stream closes at the end of the statement.
    void Touch(const std::string& relative) { std::ofstream(root_ / relative) << "x"; }

    fs::path root_;
};

TEST_F(ResolvePathTest, MatchesEachComponentIgnoringCase) {
    struct Case {
        const char* relative;
        const char* expected;  // relative to the root, '/'-separated
    };
    // Leading, doubled and trailing separators and "." drop out; ".." stays in the result while
    // the component after it is still corrected, so BRICK3.gif becomes Brick3.gif.
    const Case cases[] = {
        {"\\graphics\\backgrounds\\bg1.jpg", "Graphics/Backgrounds/Bg1.JPG"},
        {"graphics\\backgrounds\\bg1.jpg", "Graphics/Backgrounds/Bg1.JPG"},
        {"/graphics/backgrounds/BG1.jpg", "Graphics/Backgrounds/Bg1.JPG"},
        {"\\Graphics/backgrounds\\Bg1.JPG", "Graphics/Backgrounds/Bg1.JPG"},
        {"\\Graphics\\Backgrounds\\Backgrounds.cfg", "Graphics/Backgrounds/Backgrounds.cfg"},
        {"\\graphics\\backgrounds\\", "Graphics/Backgrounds"},
        {"\\Graphics\\Brick3.gif", "Graphics/Brick3.gif"},
        {"\\GRAPHICS2", "graphics2"},  // not taken for its prefix "Graphics"
        {"\\\\graphics\\.\\\\brick3.GIF", "Graphics/Brick3.gif"},
        {"\\graphics\\backgrounds\\..\\BRICK3.gif", "Graphics/Backgrounds/../Brick3.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(ResolvePath(root_, c.relative), root_ / c.expected);
    }
    // An empty name and a lone separator both give the root itself.
    EXPECT_EQ(ResolvePath(root_, ""), root_);
    EXPECT_EQ(ResolvePath(root_, "\\"), root_);
}

TEST_F(ResolvePathTest, KeepsMissingComponentsAsWritten) {
    struct Case {
        const char* relative;
        const char* expected;
    };
    // Once a component is missing, the later ones are not corrected either, so graphics stays
    // lower case under Nothere.
    const Case cases[] = {
        {"\\graphics\\Brick99.GIF", "Graphics/Brick99.GIF"},
        {"\\Nothere\\graphics\\brick3.gif", "Nothere/graphics/brick3.gif"},
        {"\\graphics\\brick3.gif\\inner", "Graphics/Brick3.gif/inner"},  // a file is no folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        const fs::path resolved = ResolvePath(root_, c.relative);
        EXPECT_EQ(resolved, root_ / c.expected);
        EXPECT_FALSE(fs::exists(resolved));
    }
}

TEST_F(ResolvePathTest, PrefersAnExactMatchThenTheFirstInSortedOrder) {
    // A spelling that exists exactly is kept, even though a case-insensitive match sorts before
    // it.
    EXPECT_EQ(ResolvePath(root_, "\\Data\\Readme.txt"), root_ / "Data" / "Readme.txt");
    EXPECT_EQ(ResolvePath(root_, "\\Data\\readme.TXT"), root_ / "Data" / "readme.TXT");
    // No exact match: "README.txt" sorts before "Readme.txt" and "readme.TXT".
    EXPECT_EQ(ResolvePath(root_, "\\data\\readme.txt"), root_ / "Data" / "README.txt");
}

TEST(ResolvePathMissingFolderTest, DoesNotThrowForAFolderThatIsNotThere) {
    const fs::path folder = testing_support::TestFolder() / "no_such_folder";
    // With no root on disk, every component stays as written.
    EXPECT_EQ(ResolvePath(folder, "\\Graphics\\a.gif"), folder / "Graphics" / "a.gif");
}

TEST(ProgramFolderTest, NamesTheFolderOfTheTestProgram) {
    const fs::path folder = ProgramFolder();
    // A trailing separator would leave filename() empty.
    EXPECT_FALSE(folder.filename().empty()) << "no trailing separator: " << folder;
    // fs::equivalent compares the folders on disk, so another spelling of the same folder still
    // passes.
    EXPECT_TRUE(fs::equivalent(folder, ZV_TEST_OUTPUT)) << folder;
    EXPECT_TRUE(fs::exists(folder / "zv_vb_tests"));
}

}  // namespace
}  // namespace zv::vb
