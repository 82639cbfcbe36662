#pragma once

#include "core/IService.h"

namespace vora::extension {

// Every manifest in the lookup folders, invalid ones included, as a list of IExtensionManifest whose order decides
// between rivals. Files that have not changed are taken from the cache, which is brought up to date. What cannot be
// read or written is logged and costs nothing else.
IKZList* FindManifests(IServiceContext* context, IKZList* lookupFolders, IKZString* cachePath);

} // namespace vora::extension
