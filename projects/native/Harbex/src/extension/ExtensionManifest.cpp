#include "extension/IExtensionManifest.h"

namespace vora::extension {

namespace {

class ExtensionManifest final : public IExtensionManifest {
public:
    explicit ExtensionManifest(Fields fields) : m_fields(std::move(fields))
    {
        if (!m_fields.extensions || !m_fields.extensionManifestPath || !m_fields.modDate)
            KZNullPtr::Throw();
        if (m_fields.valid && (!m_fields.extensionBundleId || !m_fields.extensionBundleVersion))
            KZNullPtr::Throw();
    }

    IKZString* GetExtensionBundleId() const override { return m_fields.extensionBundleId; }
    IVersion* GetExtensionBundleVersion() const override { return m_fields.extensionBundleVersion; }
    IKZList* GetExtensions() const override { return m_fields.extensions; }
    bool IsValid() const override { return m_fields.valid; }
    IKZString* GetExtensionManifestPath() const override { return m_fields.extensionManifestPath; }
    IKZDate* GetModDate() const override { return m_fields.modDate; }
    const Localization& GetLocalization() const override { return m_fields.localization; }

private:
    Fields m_fields;
};

IKZDate* LastModifiedOrEpoch(IKZString* path)
{
    try {
        return IKZFile::LastModified(path);
    } catch (const KZException&) {
        return IKZDate::Create(0.0);
    }
}

IExtensionManifest::Localization LocalizationOrNone(IKZString* manifestPath, IKZString* locale)
{
    try {
        return IExtensionManifest::LocalizationOf(manifestPath, locale);
    } catch (const KZException&) {
        return {};
    }
}

} // namespace

IExtensionManifest* IExtensionManifest::ExtensionManifest(Fields fields)
{
    return MakeAutoReleased<extension::ExtensionManifest>(std::move(fields));
}

// The failure may have come from localising it, so it stands until the properties file changes too.
IExtensionManifest* IExtensionManifest::InvalidExtensionManifest(IKZString* manifestPath, IKZString* locale)
{
    return ExtensionManifest({.extensions = IKZList::EmptyList(),
                              .extensionManifestPath = manifestPath,
                              .modDate = LastModifiedOrEpoch(manifestPath),
                              .localization = LocalizationOrNone(manifestPath, locale)});
}

IExtensionManifest::Localization IExtensionManifest::LocalizationOf(IKZString* manifestPath, IKZString* locale)
{
    IKZString* path = IExtension::GetPropertiesPath(IKZFile::DirName(IKZFile::DirName(manifestPath)), locale);
    return {path, path ? IKZFile::LastModified(path) : nullptr};
}

} // namespace vora::extension
