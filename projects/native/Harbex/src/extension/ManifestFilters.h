#pragma once

#include "extension/IExtensionManifest.h"

#include <vector>

namespace vora::extension {

// The manifests that count: the valid ones, of each bundle only the newest, and none that repeats an extension id.
// Between equals the earlier in the list stays.
std::vector<IExtensionManifest*> FilterManifests(IKZList* manifests);

} // namespace vora::extension
