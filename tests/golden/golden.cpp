/*
 * Compares a rendered surface with a PNG reference picture, pixel for pixel on the low 24 colour
 * bits, and returns a gtest assertion result that describes any mismatch. MatchesReference checks
 * the name through ReferencePath and ActualPath. In update mode it rewrites the reference only
 * when the size or the pixels differ. Otherwise it loads the reference, checks the size, counts
 * differing pixels with Compare, and writes the actual picture when the reference is missing or
 * does not match. Pictures are written to a per-process temporary file and then renamed into
 * place.
 */
#include "golden/golden.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/picture.h"
#include "platform/picture_writer.h"
#include "support/test_folder.h"

namespace zv::golden {

namespace fs = std::filesystem;

namespace {

// PNG files keep 24 bits a pixel; the top byte of a Pixel is never compared.
constexpr gdi::Pixel kColourBits = 0xFFFFFF;

std::string Hex(gdi::Pixel p) {
    std::ostringstream out;
    // The mask drops the top byte and setw pads to six hex digits, so green prints as #00ff00.
    out << '#' << std::hex << std::setw(6) << std::setfill('0') << (p & kColourBits);
    return out.str();
}

std::string ProcessTag() {
    // The process id keeps the temporary file names of concurrent test processes apart.
    return std::to_string(static_cast<long>(::getpid()));
}

void RequireName(std::string_view name) {
    // Only ASCII letters, digits, '_' and '-' pass, so a name can hold no path separator or dot.
    // An empty name is rejected too.
    const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    if (!valid) throw std::invalid_argument("not a reference picture name: " + std::string(name));
}

// Writes through a file of this process's own and a rename, so that tests running at the same
// time never see a half-written picture, even when they write the same one.
void WritePng(gdi::Surface picture, const fs::path& file) {
    fs::create_directories(file.parent_path());
    const fs::path part = file.string() + "." + ProcessTag() + ".part";
    SavePng(picture, part);
    // The rename replaces any existing file, so the .part file exists only between the save and
    // the rename.
    fs::rename(part, file);
}

struct Difference {
    long count = 0;
    gdi::Point first;
    // The bounds are half-open: right and bottom lie one past the last differing column and row.
    gdi::Rect bounds;  // of every differing pixel
    gdi::Pixel expected = 0;
    gdi::Pixel actual = 0;
};

// Walks the actual picture's size and reads the expected picture at the same coordinates, so
// callers must check SameSize first. Example: differences at (3,1) and (5,4) give count 2, first
// (3,1), bounds {3,1,6,5}, reported as x 3..5, y 1..4.
Difference Compare(gdi::Surface expected, gdi::Surface actual) {
    Difference d;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const gdi::Pixel want = expected.At(x, y) & kColourBits;
            const gdi::Pixel got = actual.At(x, y) & kColourBits;
            if (want == got) continue;
            // The post-increment makes only the first differing pixel in row order set first,
            // expected and actual.
            if (d.count++ == 0) {
                d.first = {x, y};
                d.bounds = {x, y, x + 1, y + 1};
                d.expected = want;
                d.actual = got;
            }
            d.bounds = {std::min(d.bounds.left, x), std::min(d.bounds.top, y),
                        std::max(d.bounds.right, x + 1), std::max(d.bounds.bottom, y + 1)};
        }
    }
    return d;
}

bool SameSize(gdi::Surface a, gdi::Surface b) {
    return a.Width() == b.Width() && a.Height() == b.Height();
}

}  // namespace

bool Updating() {
    const char* value = std::getenv("ZV_UPDATE_GOLDEN");
    // Only the exact value "1" counts, so values such as "true" or "0" leave comparison mode on.
    return value != nullptr && std::string_view(value) == "1";
}

fs::path ReferencePath(std::string_view name) {
    RequireName(name);
    return fs::path(ZV_GOLDEN_REFERENCES) / (std::string(name) + ".png");
}

fs::path ActualPath(std::string_view name) {
    RequireName(name);
    return testing_support::TestFolder() / (std::string(name) + "-actual.png");
}

::testing::AssertionResult MatchesReference(std::string_view name, gdi::Surface picture) {
    const fs::path reference = ReferencePath(name);
    const fs::path actual = ActualPath(name);
    std::error_code ignored;
    // An empty picture fails without reading or writing any file, though an invalid name has
    // already thrown above.
    if (picture.Empty()) return ::testing::AssertionFailure() << "an empty picture for " << name;

    if (Updating()) {
        bool same = false;
        if (fs::exists(reference)) {
            gdi::OwnedSurface expected = LoadPicture(reference);
            // An unchanged reference is left as it is, so its file is not rewritten in update
            // mode.
            same =
                SameSize(expected.View(), picture) && Compare(expected.View(), picture).count == 0;
        }
        if (!same) {
            WritePng(picture, reference);
            std::cerr << "ZV_UPDATE_GOLDEN: wrote " << reference.string() << "\n";
        }
        // Clears a stale actual picture from an earlier failure. The error code keeps an absent
        // file from throwing.
        fs::remove(actual, ignored);
        return ::testing::AssertionSuccess();
    }

    if (!fs::exists(reference)) {
        WritePng(picture, actual);
        return ::testing::AssertionFailure() << "no reference picture " << reference.string()
                                             << "\n  actual picture: " << actual.string()
                                             << "\n  (ZV_UPDATE_GOLDEN=1 writes the references)";
    }
    gdi::OwnedSurface expected = LoadPicture(reference);
    if (!SameSize(expected.View(), picture)) {
        WritePng(picture, actual);
        return ::testing::AssertionFailure()
               << "the picture is " << picture.Width() << " x " << picture.Height()
               << ", its reference " << expected.Width() << " x " << expected.Height()
               << "\n  reference: " << reference.string() << "\n  actual:    " << actual.string();
    }
    const Difference d = Compare(expected.View(), picture);
    if (d.count == 0) {
        fs::remove(actual, ignored);
        return ::testing::AssertionSuccess();
    }
    WritePng(picture, actual);
    return ::testing::AssertionFailure()
           << d.count << " of " << static_cast<long>(picture.Width()) * picture.Height()
           << " pixels differ from the reference, the first at (" << d.first.x << ", " << d.first.y
           << "): " << Hex(d.actual) << " where the reference has " << Hex(d.expected)
           << "; all within x " << d.bounds.left << ".." << d.bounds.right - 1 << ", y "
           << d.bounds.top << ".." << d.bounds.bottom - 1 << "\n  reference: " << reference.string()
           << "\n  actual:    " << actual.string()
           << "\n  (ZV_UPDATE_GOLDEN=1 rewrites the references)";
}

::testing::AssertionResult MatchesReference(std::string_view name,
                                            const gdi::OwnedSurface& picture) {
    // The comparison only reads the pixels.
    return MatchesReference(name, const_cast<gdi::OwnedSurface&>(picture).View());
}

const fs::path& QuietProgramFolder() {
    // The function-local static is built from the build-supplied path on the first call and shared
    // by later calls.
    static const fs::path folder(ZV_GOLDEN_QUIET_FOLDER);
    return folder;
}

}  // namespace zv::golden
