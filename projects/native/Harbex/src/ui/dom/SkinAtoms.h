#pragma once

#include "HarbexSkin.h"
#include "ui/dom/MiniDOM.h"

namespace vora::dom {

// The skin as an AppSkinInfo of the movie that `script` belongs to; null for no skin.
YOLEAtom CreateAppSkinInfo(const MiniDOM::Object& script, const HarbexSkinInfo* skin);

} // namespace vora::dom
