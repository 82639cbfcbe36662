#pragma once

#include "extension/IExtension.h"

namespace vora::extension {

// What was read from one manifest file.
class IExtensionManifest : public IKZType {
public:
    // The bundle's id and version are null in an invalid manifest.
    virtual IKZString* GetExtensionBundleId() = 0;
    virtual IVersion* GetExtensionBundleVersion() = 0;
    // The IExtension records that suit the running host. A valid manifest may have none.
    virtual IKZList* GetExtensions() = 0;
    virtual bool IsValid() = 0;
    virtual IKZString* GetExtensionManifestPath() = 0;
    virtual IKZDate* GetModDate() = 0;
};

} // namespace vora::extension
