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

} // namespace

IExtensionManifest* IExtensionManifest::ExtensionManifest(Fields fields)
{
    return MakeAutoReleased<extension::ExtensionManifest>(std::move(fields));
}

IExtensionManifest* IExtensionManifest::InvalidExtensionManifest(IKZString* manifestPath)
{
    return ExtensionManifest({.extensions = IKZList::EmptyList(),
                              .extensionManifestPath = manifestPath,
                              .modDate = LastModifiedOrEpoch(manifestPath)});
}

} // namespace vora::extension
