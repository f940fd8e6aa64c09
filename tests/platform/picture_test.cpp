#include "platform/picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using gdi::Rgb;

const fs::path kFixtures = fs::path(ZV_TEST_FIXTURES);

vb::ErrorNumber LoadError(const fs::path& path) {
    try {
        LoadPicture(path);
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.File(), path.string()) << "the error names the file";
        return e.Number();
    }
    ADD_FAILURE() << "no error for " << path;
    return {};
}

class LosslessPictureTest : public testing::TestWithParam<const char*> {};

// The same 3x2 picture stored as BMP, GIF and PNG loads to the same pixels.
TEST_P(LosslessPictureTest, LoadsExactPixels) {
    const gdi::OwnedSurface p = LoadPicture(kFixtures / GetParam());
    ASSERT_EQ(p.Width(), 3);
    ASSERT_EQ(p.Height(), 2);
    EXPECT_EQ(p.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(p.At(1, 0), Rgb(0, 255, 0));
    EXPECT_EQ(p.At(2, 0), Rgb(0, 0, 255));
    EXPECT_EQ(p.At(0, 1), Rgb(255, 255, 255));
    EXPECT_EQ(p.At(1, 1), Rgb(0, 0, 0));
    EXPECT_EQ(p.At(2, 1), Rgb(255, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, LosslessPictureTest,
                         testing::Values("pixels.bmp", "pixels.gif", "pixels.png"));

TEST(PictureTest, LoadsJpegCloseToItsColour) {
    const gdi::OwnedSurface p = LoadPicture(kFixtures / "red16.jpg");
    ASSERT_EQ(p.Width(), 16);
    ASSERT_EQ(p.Height(), 16);
    const gdi::Pixel centre = p.At(8, 8);
    EXPECT_NEAR(gdi::RedOf(centre), 200, 4);
    EXPECT_NEAR(gdi::GreenOf(centre), 40, 4);
    EXPECT_NEAR(gdi::BlueOf(centre), 40, 4);
}

TEST(PictureTest, RecognisesTheFormatByContentNotByName) {
    const fs::path dir = fs::path(ZV_TEST_OUTPUT) / "picture_test";
    fs::create_directories(dir);
    const fs::path misnamed = dir / "really_a_png.gif";
    fs::copy_file(kFixtures / "pixels.png", misnamed, fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadPicture(misnamed), LoadPicture(kFixtures / "pixels.png"));
}

TEST(PictureTest, MissingFileIsError53) {
    EXPECT_EQ(LoadError(kFixtures / "no_such_picture.gif"), vb::ErrorNumber::FileNotFound);
    EXPECT_EQ(LoadError(kFixtures), vb::ErrorNumber::FileNotFound) << "a folder is no file";
}

TEST(PictureTest, FileThatIsNoPictureIsError481) {
    EXPECT_EQ(LoadError(kFixtures / "not_a_picture.gif"), vb::ErrorNumber::InvalidPicture);
}

}  // namespace
}  // namespace zv
