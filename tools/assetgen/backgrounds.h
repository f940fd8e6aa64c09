#pragma once

#include "tools/assetgen/assets.h"

namespace zv::assetgen {

/// The background pictures of Graphics/Backgrounds/ and their list, Backgrounds.cfg; the first
/// entry is the default background.
void WriteBackgrounds(Output& out);

}  // namespace zv::assetgen
