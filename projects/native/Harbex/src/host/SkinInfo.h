#pragma once

#include "HarbexSkin.h"

#include <memory>

namespace vora {

// Whether both device colours, or failing those both sRGB colours, are there and of known kinds. Null is not valid.
bool IsValidSkinInfo(const HarbexSkinInfo* skin);

struct SkinInfoDeleter {
    void operator()(HarbexSkinInfo* skin) const;
};

// Owns a skin, with its font family, colours and gradient stops.
using SkinInfo = std::unique_ptr<HarbexSkinInfo, SkinInfoDeleter>;

// In the copy, a device or sRGB colour that is missing has the value of its counterpart.
SkinInfo CopySkinInfo(const HarbexSkinInfo& skin);

} // namespace vora
