#include "extension/IExtensionRegistry.h"

#include "core/Paths.h"
#include "core/ResourceUtility.h"
#include "extension/DumpExtension.h"
#include "extension/ManifestFilters.h"
#include "extension/ManifestFinder.h"
#include "host/IEnvironment.h"
#include "services/IPreferencesService.h"

namespace vora::extension {

namespace {

IKZString* ComputeCachePath(IServiceContext* context)
{
    auto* environment = context->GetService<services::host::IEnvironment>();
    const std::string version = ReplaceChars(ToUTF8(environment->GetAppVersion()), '.', "_");
    IKZString* name =
        IKZString::Format("%@_%@_%@.cache", environment->GetAppName(), version, environment->GetUserInterfaceLocale());
    return IKZFile::Join(context->GetService<services::harbex::IPreferencesService>()->GetCacheFolder(),
                         IKZString::Format("ExtensionManifest/%@", ToFileName(ToUTF8(name))));
}

class ExtensionRegistry final : public IExtensionRegistry {
public:
    explicit ExtensionRegistry(IKZList* lookupFolders) : m_lookupFolders(lookupFolders) {}

    void Activate(IServiceContext* context) override
    {
        LogInfo("ExtensionRegistry started");
        AutoReleasePoolScope pool;
        IKZList* folders = m_lookupFolders ? m_lookupFolders.Get() : GetDefaultExtensionLookupPaths();
        for (IExtensionManifest* manifest : FilterManifests(FindManifests(context, folders, ComputeCachePath(context))))
            AddExtensionsOf(manifest);
    }

    void Deactivate(IServiceContext*) override
    {
        m_listeners->Clear();
        m_extensions->Clear();
    }

    void AddExtension(IExtension* extension) override
    {
        IKZString* id = KZNullPtr::CheckNotNull(extension)->GetId();
        if (GetExtension(id))
            ExtensionRegistryException::Throw("An extension with ID '%@' already exists", id);
        m_extensions->Add(id, extension);
        Notify(&IExtensionRegistryListener::OnExtensionAdded, extension);
    }

    void RemoveExtension(IKZString* id) override
    {
        const KZRef<IExtension> extension = GetExtension(id);
        if (!extension)
            ExtensionRegistryException::Throw("No extension with ID '%@' exists", id);
        m_extensions->Remove(id);
        Notify(&IExtensionRegistryListener::OnExtensionRemoved, extension);
    }

    IExtension* GetExtension(IKZString* id) override
    {
        return id ? KZDynamicCast<IExtension>(m_extensions->Get(id)) : nullptr;
    }

    IKZList* GetExtensions(IKZCollection* ids) override
    {
        IKZMutableList* extensions = IKZMutableList::Create();
        for (IKZString* id : Each<IKZString>(ids ? ids->Iterator() : m_extensions->KeyIterator())) {
            if (IExtension* extension = GetExtension(id))
                extensions->Add(extension);
        }
        return extensions;
    }

    void Accept(IExtensionRegistryVisitor* visitor) override
    {
        for (IExtension* extension : Each<IExtension>(m_extensions->ValueIterator()))
            extension->Accept(visitor);
    }

    void AddListener(IExtensionRegistryListener* listener) override
    {
        if (listener)
            m_listeners->Add(listener);
    }

    void RemoveListener(IExtensionRegistryListener* listener) override
    {
        if (listener)
            m_listeners->RemoveObject(listener);
    }

private:
    void AddExtensionsOf(const IExtensionManifest* manifest)
    {
        LogInfo("ExtensionManifest '%@' contains '%d' valid extensions for this host",
                manifest->GetExtensionManifestPath(), manifest->GetExtensions()->Count());
        for (IExtension* extension : Each<IExtension>(manifest->GetExtensions())) {
            m_extensions->Add(extension->GetId(), extension);
            LogInfo("Found extension with id '%@'", extension->GetId());
            DumpExtension(extension);
        }
    }

    // Walks a copy of the list, which a listener may change.
    void Notify(void (IExtensionRegistryListener::*callback)(IExtension*), IExtension* extension)
    {
        for (IExtensionRegistryListener* listener : Each<IExtensionRegistryListener>(IKZList::Create(m_listeners)))
            (listener->*callback)(extension);
    }

    KZRef<IKZList> m_lookupFolders;
    KZRef<IKZMutableMap> m_extensions = IKZMutableMap::CreateRef();
    KZRef<IKZMutableList> m_listeners = IKZMutableList::CreateRef();
};

} // namespace

KZRef<IExtensionRegistry> IExtensionRegistry::ExtensionRegistry(IKZList* lookupFolders)
{
    return MakeRef<extension::ExtensionRegistry>(lookupFolders);
}

IKZList* IExtensionRegistry::GetDefaultExtensionLookupPaths()
{
    using harbex::util::ResourceUtility;
    return IKZList::Create({IKZFile::Join(ResourceUtility::GetVoraSystemDirectory(), "extensions"_kz),
                            IKZFile::Join(ResourceUtility::GetVoraUserDirectory(), "extensions"_kz)});
}

} // namespace vora::extension
