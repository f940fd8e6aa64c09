#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "platform/gdi/surface.h"

// Reference pictures: screens and controls compared pixel for pixel with PNG files kept in
// tests/golden/.
//
// A mismatch fails with both paths, the first differing pixel and the number of differing
// pixels, and writes the actual picture as <name>-actual.png into the test's own folder
// (support/test_folder.h). With the environment variable ZV_UPDATE_GOLDEN=1 each comparison
// writes the picture as the new reference instead (only where its pixels changed) and passes.
namespace zv::golden {

/// True when ZV_UPDATE_GOLDEN=1: references are written instead of compared.
bool Updating();

/// The reference file of a name: tests/golden/<name>.png in the source tree.
std::filesystem::path ReferencePath(std::string_view name);
/// Where a mismatching picture is written: <name>-actual.png in the running test's own folder.
std::filesystem::path ActualPath(std::string_view name);

/// Compares picture with the reference of name (letters, digits, '_' and '-' only), pixel for
/// pixel on the 24 colour bits a PNG file keeps.
::testing::AssertionResult MatchesReference(std::string_view name, gdi::Surface picture);
::testing::AssertionResult MatchesReference(std::string_view name,
                                            const gdi::OwnedSurface& picture);

/// @brief The quiet copy of the program folder the build wrote, for tests that compare screens
/// with references.
///
/// The build makes it after the program folder (quiet_folder.cpp): the same files less the
/// program itself, but the large photographic pictures (the wall, the menu picture and the play
/// backgrounds) coarsened into blocks of 8 x 8 pixels of their mean colour, as PNG files under
/// their own names. The screens then still show where each picture lies, while their
/// references, which would otherwise be made mostly of the pictures' fine texture (some 500 KB
/// a screen), stay a few tens of KB each.
const std::filesystem::path& QuietProgramFolder();

}  // namespace zv::golden

/// Compares picture with the reference tests/golden/<name>.png (see zv::golden).
#define EXPECT_MATCHES_REFERENCE(name, picture) \
    EXPECT_TRUE(::zv::golden::MatchesReference((name), (picture)))
#define ASSERT_MATCHES_REFERENCE(name, picture) \
    ASSERT_TRUE(::zv::golden::MatchesReference((name), (picture)))
