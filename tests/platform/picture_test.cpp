#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/picture_writer.h"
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
                         testing::Values("pixels.bmp", "pixels.gif", "pixels.png"),
                         [](const auto& p) {
                             return fs::path(p.param).extension().string().substr(1);
                         });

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

// A picture with every pixel different: more colours than a GIF palette holds.
gdi::OwnedSurface Gradient(int width, int height) {
    gdi::OwnedSurface p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.At(x, y) = Rgb(static_cast<std::uint8_t>(x * 255 / (width - 1)),
                             static_cast<std::uint8_t>(y * 255 / (height - 1)),
                             static_cast<std::uint8_t>((x + y) * 255 / (width + height - 2)));
        }
    }
    return p;
}

fs::path OutputFile(const std::string& name) {
    const fs::path dir = fs::path(ZV_TEST_OUTPUT) / "picture_test";
    fs::create_directories(dir);
    return dir / name;
}

TEST(PictureWriterTest, LosslessFormatsReadBackExactly) {
    gdi::OwnedSurface few = LoadPicture(kFixtures / "pixels.png");
    gdi::OwnedSurface many = Gradient(40, 30);
    SavePng(many.View(), OutputFile("many.png"));
    SaveBmp(many.View(), OutputFile("many.bmp"));
    SaveGif(few.View(), OutputFile("few.gif"));
    EXPECT_EQ(LoadPicture(OutputFile("many.png")), many);
    EXPECT_EQ(LoadPicture(OutputFile("many.bmp")), many);
    EXPECT_EQ(LoadPicture(OutputFile("few.gif")), few) << "up to 256 colours stay exact";
}

TEST(PictureWriterTest, GifAndJpegOfManyColoursStayClose) {
    gdi::OwnedSurface many = Gradient(64, 48);
    SaveGif(many.View(), OutputFile("many.gif"));
    SaveJpeg(many.View(), OutputFile("many.jpg"), 95);
    struct Case {
        const char* name;
        double meanLimit;  // the average difference of a channel
    };
    // 3072 colours in a 256-colour palette cost more than a good JPEG does.
    for (const Case c : {Case{"many.gif", 8.0}, Case{"many.jpg", 3.0}}) {
        SCOPED_TRACE(c.name);
        const gdi::OwnedSurface back = LoadPicture(OutputFile(c.name));
        ASSERT_EQ(back.Width(), 64);
        ASSERT_EQ(back.Height(), 48);
        double total = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const gdi::Pixel a = many.At(x, y);
                const gdi::Pixel b = back.At(x, y);
                total += std::abs(gdi::RedOf(a) - gdi::RedOf(b)) +
                         std::abs(gdi::GreenOf(a) - gdi::GreenOf(b)) +
                         std::abs(gdi::BlueOf(a) - gdi::BlueOf(b));
            }
        }
        EXPECT_LE(total / (64 * 48 * 3), c.meanLimit);
    }
}

TEST(PictureWriterTest, AnEmptyPictureOrAnUnwritablePlaceIsRefused) {
    gdi::OwnedSurface empty;
    EXPECT_THROW(SavePng(empty.View(), OutputFile("empty.png")), std::invalid_argument);
    gdi::OwnedSurface one(1, 1);
    EXPECT_THROW(SaveGif(one.View(), OutputFile("no/such/folder.gif")), std::runtime_error);
    EXPECT_THROW(SavePng(one.View(), OutputFile("no/such/folder.png")), std::runtime_error);
}

}  // namespace
}  // namespace zv
