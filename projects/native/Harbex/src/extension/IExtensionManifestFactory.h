#pragma once

#include "core/IService.h"
#include "extension/IExtensionManifest.h"

namespace vora::extension {

// The most of an extension's manifest that is read, far above what a sound one holds.
inline constexpr int64_t kMaxManifestSize = int64_t{4} << 20;

// Reads manifests of every format version. Whatever goes wrong is logged and answered with an invalid manifest.
class IExtensionManifestFactory {
public:
    static IExtensionManifest* ExtensionManifestFromFile(IServiceContext* context, IKZString* manifestPath);
    // The path still tells where the extension's folder is and when the manifest was modified.
    static IExtensionManifest* ExtensionManifestFromContent(IServiceContext* context, IKZString* manifestPath,
                                                            const char* content);
};

} // namespace vora::extension
