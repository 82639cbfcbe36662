#pragma once

#include "extension/ManifestFormat.h"

namespace vora::extension {

// What a manifest's DispatchInfo elements say about one extension: localised but unchecked texts, null where
// absent. It lives no longer than the current pool.
struct DispatchInfo {
    struct Extent {
        IKZString* height = nullptr;
        IKZString* width = nullptr;
    };

    // Logs the first thing that is missing or wrong.
    bool IsComplete(const ManifestFormat& format) const;
    // The share of a record that comes from here, for one that is complete.
    IExtension::Fields ToFields(IKZString* basePath) const;

    bool isDeclared = false;
    IKZString* mainPath = nullptr;
    IKZString* scriptPath = nullptr;
    IKZString* scriptEngine = nullptr;
    IKZString* autoVisible = nullptr;
    IKZList* startOn = nullptr;
    IKZString* type = nullptr;
    IKZString* menu = nullptr;
    IKZString* menuPlacement = nullptr;
    Extent size;
    Extent maxSize;
    Extent minSize;
    std::array<IKZString*, IExtension::kIconTypes.size()> iconPaths{};
    IKZString* defaultExtensionData = nullptr;
    IKZString* specialExtensionData = nullptr;
};

} // namespace vora::extension
