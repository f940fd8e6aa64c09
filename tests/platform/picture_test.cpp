#include "platform/picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture_writer.h"
#include "platform/vb/runtime_error.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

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
    const fs::path dir = testing_support::TestFolder();
    const fs::path misnamed = dir / "really_a_png.gif";
    fs::copy_file(kFixtures / "pixels.png", misnamed, fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadPicture(misnamed), LoadPicture(kFixtures / "pixels.png"));
}

// The GIF fixtures hold 16-colour images whose pixel (x, y) is entry (7x + 3y + seed) mod 16 of
// their colour table: entry i is (16i, 255 - 16i, 5i) in the file's global table and
// (200, 10i, 255 - 3i) in the local table of local_table.gif.
struct GifCase {
    const char* file;
    int width;
    int height;
    int seed;
    bool localTable;
    friend void PrintTo(const GifCase& c, std::ostream* os) { *os << c.file; }
};

class GifPictureTest : public testing::TestWithParam<GifCase> {};

TEST_P(GifPictureTest, TheFirstImageAtItsOwnSizeInItsTablesColours) {
    const GifCase& c = GetParam();
    const gdi::OwnedSurface p = LoadPicture(kFixtures / c.file);
    ASSERT_EQ(p.Width(), c.width);
    ASSERT_EQ(p.Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const auto i = static_cast<std::uint8_t>((7 * x + 3 * y + c.seed) % 16);
            const gdi::Pixel want = c.localTable ? Rgb(200, static_cast<std::uint8_t>(10 * i),
                                                       static_cast<std::uint8_t>(255 - 3 * i))
                                                 : Rgb(static_cast<std::uint8_t>(16 * i),
                                                       static_cast<std::uint8_t>(255 - 16 * i),
                                                       static_cast<std::uint8_t>(5 * i));
            ASSERT_EQ(p.At(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, GifPictureTest,
    testing::Values(GifCase{"interlaced.gif", 37, 23, 1, false},  // rows in four passes
                    GifCase{"two_frames.gif", 30, 30, 3, false},  // the second frame unread
                    // 20 x 10 at (5, 7) of a 60 x 40 screen, its transparent entry 3 kept
                    GifCase{"local_table.gif", 20, 10, 2, true}),
    [](const testing::TestParamInfo<GifCase>& param) {
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(PictureTest, MissingFileIsError53) {
    EXPECT_EQ(LoadError(kFixtures / "no_such_picture.gif"), vb::ErrorNumber::FileNotFound);
    EXPECT_EQ(LoadError(kFixtures), vb::ErrorNumber::FileNotFound) << "a folder is no file";
}

TEST(PictureTest, FileThatIsNoPictureIsError481) {
    EXPECT_EQ(LoadError(kFixtures / "not_a_picture.gif"), vb::ErrorNumber::InvalidPicture);
}

// A named pipe or a device in a picture's place is error 75, at once: the loader never waits
// for a writer nor reads without end. (The alarm ends the test process should it wait.)
TEST(PictureTest, ANamedPipeOrADeviceIsError75) {
    const fs::path dir = testing_support::TestFolder();
    const fs::path pipe = dir / "pipe.gif";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path zero = dir / "zero.png";
    fs::create_symlink("/dev/zero", zero);
    ::alarm(10);
    for (const fs::path& path : {pipe, zero, fs::path("/dev/urandom")}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(LoadError(path), vb::ErrorNumber::PathFileAccessError);
    }
    ::alarm(0);
}

// The error LoadPicture raises for path as a user without privileges; 254 when the error names
// another file.
int LoadErrorAsUnprivilegedUser(const fs::path& path) {
    return testing_support::RunUnprivileged([&path] {
        try {
            LoadPicture(path);
            return 0;
        } catch (const vb::RuntimeError& e) {
            return e.File() == path.string() ? e.Code() : 254;
        }
    });
}

// A picture that is there but that this user may not read is error 75 naming it, as a data
// file would be, not "File not found"; one in a folder this user may not enter as well.
TEST(PictureTest, APictureThisUserMayNotReadIsError75) {
    const testing_support::ReachableFolder folder;
    const fs::path& dir = folder.Path();
    const fs::path locked = dir / "locked.png";
    fs::copy_file(kFixtures / "pixels.png", locked, fs::copy_options::overwrite_existing);
    fs::permissions(locked, fs::perms::none);
    const fs::path closed = dir / "closed";
    fs::create_directories(closed);
    fs::permissions(closed, fs::perms::owner_all, fs::perm_options::add);
    const fs::path inClosed = closed / "inside.png";
    fs::copy_file(kFixtures / "pixels.png", inClosed, fs::copy_options::overwrite_existing);
    fs::permissions(closed, fs::perms::none);

    EXPECT_EQ(LoadErrorAsUnprivilegedUser(locked), 75);
    EXPECT_EQ(LoadErrorAsUnprivilegedUser(inClosed), 75);
    EXPECT_EQ(LoadErrorAsUnprivilegedUser(dir / "missing.png"), 53) << "a missing file stays 53";
}

// A file larger than the decoder takes (2 GiB) is no picture it can load: error 481, found from
// the file's size, without reading it.
TEST(PictureTest, AFileLargerThanTheDecoderTakesIsError481Unread) {
    const fs::path dir = testing_support::TestFolder();
    const fs::path huge = dir / "huge.png";
    fs::copy_file(kFixtures / "pixels.png", huge, fs::copy_options::overwrite_existing);
    fs::resize_file(huge, std::uintmax_t{2} << 30);  // a hole after the picture: no disk space
    EXPECT_EQ(LoadError(huge), vb::ErrorNumber::InvalidPicture);
    fs::remove(huge);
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
    return testing_support::TestFolder() / name;
}

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

vb::ErrorNumber MemoryLoadError(const Bytes& bytes) {
    try {
        LoadPictureFromMemory(bytes, "memory.png");
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.File(), "memory.png") << "the error names the given name";
        return e.Number();
    }
    ADD_FAILURE() << "no error";
    return {};
}

void PutBe16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<std::uint8_t>(v);
}
void PutBe32(Bytes& b, std::size_t at, std::uint32_t v) {
    PutBe16(b, at, v >> 16);
    PutBe16(b, at + 2, v & 0xFFFF);
}
void PutLe16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    PutLe16(b, at, v & 0xFFFF);
    PutLe16(b, at + 2, v >> 16);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// pixels.png claiming another size, its header chunk's check sum made right again.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = ReadBytes(kFixtures / "pixels.png");
    PutBe32(png, 16, width);
    PutBe32(png, 20, height);
    PutBe32(png, 29, Crc32(png.data() + 12, 17));  // over the chunk's type and data
    return png;
}

// red16.jpg claiming another size in its frame header.
Bytes JpegClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes jpeg = ReadBytes(kFixtures / "red16.jpg");
    const std::array<std::uint8_t, 2> frame = {0xFF, 0xC0};
    const auto at = std::search(jpeg.begin(), jpeg.end(), frame.begin(), frame.end());
    EXPECT_NE(at, jpeg.end());
    const auto pos = static_cast<std::size_t>(at - jpeg.begin());
    PutBe16(jpeg, pos + 5, height);
    PutBe16(jpeg, pos + 7, width);
    return jpeg;
}

// A GIF whose only image claims the size, with a little image data.
Bytes GifClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes gif = {
        'G', 'I', 'F',  '8', '9',  'a',     // signature
        10,  0,   10,   0,   0x80, 0,   0,  // a screen of 10 x 10 with a table of two colours
        0,   0,   0,    255, 255,  255,     // the colours
        ',', 0,   0,    0,   0,    0,   0, 0, 0, 0,  // the image: place, size (set below), flags
        2,   2,   0x44, 1,   0,                      // its data, a few codes
        ';',
    };
    PutLe16(gif, 24, width);
    PutLe16(gif, 26, height);
    return gif;
}

// A 24-bit BMP claiming the size, with 16 bytes of pixels.
Bytes BmpClaiming(std::int32_t width, std::int32_t height) {
    Bytes bmp(70, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, 70);
    PutLe32(bmp, 10, 54);
    PutLe32(bmp, 14, 40);
    PutLe32(bmp, 18, static_cast<std::uint32_t>(width));
    PutLe32(bmp, 22, static_cast<std::uint32_t>(height));
    PutLe16(bmp, 26, 1);
    PutLe16(bmp, 28, 24);
    return bmp;
}

TEST(PictureFromMemoryTest, LoadsAsFromTheFile) {
    for (const char* name : {"pixels.bmp", "pixels.gif", "pixels.png", "red16.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadPictureFromMemory(ReadBytes(kFixtures / name), name),
                  LoadPicture(kFixtures / name));
    }
}

TEST(PictureFromMemoryTest, BytesThatAreNoPictureAreError481NamingTheGivenName) {
    EXPECT_EQ(MemoryLoadError({}), vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(ReadBytes(kFixtures / "not_a_picture.gif")),
              vb::ErrorNumber::InvalidPicture);
    Bytes cut = ReadBytes(kFixtures / "pixels.png");
    cut.resize(40);
    EXPECT_EQ(MemoryLoadError(cut), vb::ErrorNumber::InvalidPicture);
}

TEST(PictureFromMemoryTest, OtherPictureFormatsAreError481) {
    // A 1 x 1 portable pixmap, a format that SDL_image reads too.
    constexpr std::string_view pnm = "P6\n1 1\n255\n\xFF\x01\x02";
    EXPECT_EQ(MemoryLoadError(Bytes(pnm.begin(), pnm.end())), vb::ErrorNumber::InvalidPicture);
}

// A few bytes can claim any size; the loader refuses a size over its limits before the decoder
// sets aside memory for it.
TEST(PictureFromMemoryTest, AHugeSizeClaimedByAFewBytesIsError481) {
    EXPECT_EQ(MemoryLoadError(PngClaiming(60000, 60000)), vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(JpegClaiming(60000, 60000)), vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(GifClaiming(60000, 60000)), vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(BmpClaiming(60000, 60000)), vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(BmpClaiming(60000, -60000)), vb::ErrorNumber::InvalidPicture)
        << "rows stored top-down";
}

TEST(PictureFromMemoryTest, SizesOverEitherLimitAreRefused) {
    EXPECT_EQ(MemoryLoadError(PngClaiming(kMaxPictureSide + 1, 1)),
              vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(JpegClaiming(1, kMaxPictureSide + 1)),
              vb::ErrorNumber::InvalidPicture);
    EXPECT_EQ(MemoryLoadError(PngClaiming(8192, 8193)), vb::ErrorNumber::InvalidPicture)
        << "more pixels in all than the limit";
}

// A whole, valid run-length BMP of any size in a few dozen bytes: a palette of two colours (0
// blue, 1 red), the bottom row one run of colour 1, then the end of the picture, which leaves
// every other row colour 0.
Bytes BmpRunLengthPicture(std::int32_t width, std::int32_t height) {
    const Bytes palette = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0};  // blue, red (B, G, R, 0)
    Bytes codes;
    for (std::int32_t left = width; left > 0; left -= 255) {
        codes.push_back(static_cast<std::uint8_t>(std::min(left, 255)));
        codes.push_back(1);
    }
    codes.insert(codes.end(), {0, 1});  // the end of the picture
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    const auto offset = static_cast<std::uint32_t>(bmp.size() + palette.size());
    PutLe32(bmp, 2, offset + static_cast<std::uint32_t>(codes.size()));
    PutLe32(bmp, 10, offset);
    PutLe32(bmp, 14, 40);
    PutLe32(bmp, 18, static_cast<std::uint32_t>(width));
    PutLe32(bmp, 22, static_cast<std::uint32_t>(height));
    PutLe16(bmp, 26, 1);
    PutLe16(bmp, 28, 8);
    PutLe32(bmp, 30, 1);  // 8-bit run-length codes
    PutLe32(bmp, 34, static_cast<std::uint32_t>(codes.size()));
    PutLe32(bmp, 46, 2);  // colours in the palette
    bmp.insert(bmp.end(), palette.begin(), palette.end());
    bmp.insert(bmp.end(), codes.begin(), codes.end());
    return bmp;
}

// The limit on pixels in all refuses a picture the decoder would take: a few bytes that decode
// to a whole picture, within the limit on a side but with more pixels in all than the limit.
TEST(PictureFromMemoryTest, AValidPictureWithMorePixelsThanTheLimitIsError481) {
    // The same kind of file, small: the decoder reads it whole.
    const gdi::OwnedSurface small = LoadPictureFromMemory(BmpRunLengthPicture(300, 4), "small.bmp");
    ASSERT_EQ(small.Width(), 300);
    ASSERT_EQ(small.Height(), 4);
    EXPECT_EQ(small.At(299, 3), Rgb(255, 0, 0)) << "the bottom row";
    EXPECT_EQ(small.At(0, 2), Rgb(0, 0, 255)) << "the rows the end left";

    const struct {
        std::int32_t width;
        std::int32_t height;
    } sizes[] = {{8192, 8193}, {kMaxPictureSide, 4097}, {4097, kMaxPictureSide}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ASSERT_LE(size.width, kMaxPictureSide);
        ASSERT_LE(size.height, kMaxPictureSide);
        ASSERT_GT(std::int64_t{size.width} * size.height, kMaxPicturePixels);
        const Bytes bmp = BmpRunLengthPicture(size.width, size.height);
        EXPECT_LT(bmp.size(), 200u);
        EXPECT_EQ(MemoryLoadError(bmp), vb::ErrorNumber::InvalidPicture);
    }
}

// The PNG decoder underneath does not notice the end of its input; a file cut short inside a
// chunk used to keep it going round for ever.
TEST(PictureFromMemoryTest, APngCutShortIsError481) {
    const Bytes png = ReadBytes(kFixtures / "pixels.png");
    Bytes cut(png.begin(), png.begin() + 33);  // the signature and the header chunk
    cut.insert(cut.end(), {0, 0, 0, 20});      // a chunk of 20 bytes ...
    for (const char c : std::string_view("tEXtabcd")) cut.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(MemoryLoadError(cut), vb::ErrorNumber::InvalidPicture) << "... of which 4 are there";

    Bytes noEnd = png;
    noEnd.resize(png.size() - 12);  // without the end chunk
    EXPECT_EQ(MemoryLoadError(noEnd), vb::ErrorNumber::InvalidPicture);
}

TEST(PictureFromMemoryTest, AGifCutShortIsError481) {
    const Bytes gif = ReadBytes(kFixtures / "interlaced.gif");
    // Every length from the screen descriptor to the middle of the image data.
    for (std::size_t size = 13; size + 20 < gif.size(); ++size) {
        EXPECT_EQ(MemoryLoadError(Bytes(gif.begin(), gif.begin() + static_cast<long>(size))),
                  vb::ErrorNumber::InvalidPicture)
            << size << " bytes";
    }
}

TEST(PictureTest, APictureAsWideAsTheLimitLoads) {
    SavePng(gdi::OwnedSurface(kMaxPictureSide, 1, gdi::Rgb(1, 2, 3)), OutputFile("widest.png"));
    const gdi::OwnedSurface p = LoadPicture(OutputFile("widest.png"));
    EXPECT_EQ(p.Width(), kMaxPictureSide);
    EXPECT_EQ(p.At(kMaxPictureSide - 1, 0), gdi::Rgb(1, 2, 3));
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
