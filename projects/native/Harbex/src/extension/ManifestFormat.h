#pragma once

#include "extension/IExtension.h"

#include <span>

namespace vora::extension {

// All that differs between the versions of the manifest format.
struct ManifestFormat {
    // Null for a version that is not supported.
    static const ManifestFormat* Find(IKZString* version);

    IKZString* version;
    IKZString* mainPathElement;
    // What the log calls that element.
    const char* mainPathLabel;
    std::span<const IExtension::IconType> iconTypes;
    std::span<IKZString* const> windowTypes;
};

// The value of an Icon element's Type attribute.
IKZString* GetIconTypeName(IExtension::IconType type);

} // namespace vora::extension
