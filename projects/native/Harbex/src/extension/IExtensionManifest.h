#pragma once

#include "extension/IExtension.h"

namespace vora::extension {

// What was read from one manifest file.
class IExtensionManifest : public IKZType {
public:
    // The properties file that localises a manifest's texts, and its date; both null when there is none.
    struct Localization {
        KZRef<IKZString> propertiesPath;
        KZRef<IKZDate> propertiesModDate;
    };

    struct Fields {
        KZRef<IKZString> extensionBundleId;
        KZRef<IVersion> extensionBundleVersion;
        KZRef<IKZList> extensions;
        bool valid = false;
        KZRef<IKZString> extensionManifestPath;
        KZRef<IKZDate> modDate;
        Localization localization;
    };

    // Throws KZNullPtr for a field that is missing.
    static IExtensionManifest* ExtensionManifest(Fields fields);
    // Stands for a file that could not be read, so that the cache remembers the failure.
    static IExtensionManifest* InvalidExtensionManifest(IKZString* manifestPath, IKZString* locale);
    // As it is now on disk, for the user-interface locale. A folder that cannot be read throws the foundation's error.
    static Localization LocalizationOf(IKZString* manifestPath, IKZString* locale);

    // The bundle's id and version are null in an invalid manifest.
    virtual IKZString* GetExtensionBundleId() const = 0;
    virtual IVersion* GetExtensionBundleVersion() const = 0;
    // The IExtension records that suit the running host. A valid manifest may have none.
    virtual IKZList* GetExtensions() const = 0;
    virtual bool IsValid() const = 0;
    virtual IKZString* GetExtensionManifestPath() const = 0;
    virtual IKZDate* GetModDate() const = 0;
    // What its texts were localised with.
    virtual const Localization& GetLocalization() const = 0;
};

} // namespace vora::extension
