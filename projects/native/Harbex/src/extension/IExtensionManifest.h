#pragma once

#include "extension/IExtension.h"

namespace vora::extension {

// What was read from one manifest file.
class IExtensionManifest : public IKZType {
public:
    struct Fields {
        KZRef<IKZString> extensionBundleId;
        KZRef<IVersion> extensionBundleVersion;
        KZRef<IKZList> extensions;
        bool valid = false;
        KZRef<IKZString> extensionManifestPath;
        KZRef<IKZDate> modDate;
    };

    // Throws KZNullPtr for a field that is missing.
    static IExtensionManifest* ExtensionManifest(Fields fields);
    // Stands for a file that could not be read, so that the cache remembers the failure.
    static IExtensionManifest* InvalidExtensionManifest(IKZString* manifestPath);

    // The bundle's id and version are null in an invalid manifest.
    virtual IKZString* GetExtensionBundleId() const = 0;
    virtual IVersion* GetExtensionBundleVersion() const = 0;
    // The IExtension records that suit the running host. A valid manifest may have none.
    virtual IKZList* GetExtensions() const = 0;
    virtual bool IsValid() const = 0;
    virtual IKZString* GetExtensionManifestPath() const = 0;
    virtual IKZDate* GetModDate() const = 0;
};

} // namespace vora::extension
