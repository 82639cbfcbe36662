#include "extension/ManifestFinder.h"

#include "extension/IExtensionManifestFactory.h"
#include "extension/IExtensionManifestSerializer.h"
#include "host/IEnvironment.h"

#include <map>
#include <string>

namespace vora::extension {

namespace {

template <class Step>
void LogFolderErrors(IKZString* folder, const Step& step)
{
    try {
        step();
    } catch (const KZException& error) {
        LogError("An error occurred while trying to access the extensions dir at %@: %@", folder, error.GetMessage());
    } catch (...) {
        LogError("A general error occurred while accessing the extension manifest files");
    }
}

// Everything besides the manifests that the readers' verdicts depend on. The cache's file name holds only some of it,
// and not always apart: the versions "1.2" and "1_2" give one name.
IKZMap* HostOf(services::host::IEnvironment* environment)
{
    return IKZMap::Create({"Host_Name"_kz, environment->GetAppName(), "Host_Version"_kz, environment->GetAppVersion(),
                           "Host_Locale"_kz, environment->GetLocale(), "Host_UserInterfaceLocale"_kz,
                           environment->GetUserInterfaceLocale(), "Runtime_Version"_kz,
                           environment->GetRuntimeVersion(), "Library_Version"_kz, environment->GetLibraryVersion()});
}

// In whole milliseconds, which is what the cache keeps. Null stands for a file that is not there.
bool IsSameDate(const IKZDate* first, const IKZDate* second)
{
    return first && second ? first->Milliseconds() == second->Milliseconds() : first == second;
}

class ManifestFinder {
public:
    ManifestFinder(IServiceContext* context, IKZString* cachePath)
        : m_context(context),
          m_environment(context->GetService<services::host::IEnvironment>()),
          m_cachePath(cachePath),
          m_host(HostOf(m_environment))
    {
    }

    IKZList* Find(IKZList* lookupFolders)
    {
        ReadCache();
        for (IKZString* folder : Each<IKZString>(lookupFolders)) {
            LogInfo("Searching for valid extensions in '%@'", folder);
            LogFolderErrors(folder, [&] { ScanFolder(folder); });
        }
        IKZList* manifests = ListManifests();
        if (m_changed)
            WriteCache(manifests);
        return manifests;
    }

private:
    void ReadCache()
    {
        try {
            AutoReleasePoolScope pool;
            if (!IKZFile::Exists(m_cachePath))
                return;
            if (IKZList* manifests = IExtensionManifestSerializer::Serializer(m_host)->DeserializeFromFile(m_cachePath))
                return TakeCached(manifests);
            LogInfo("The cache file at %@ was made for another host, locale or runtime", m_cachePath);
        } catch (const KZException& error) {
            LogError("An error occurred while trying to read the cache file at %@: %@", m_cachePath,
                     error.GetMessage());
        } catch (...) {
            LogError("A general error occurred while trying to read the cache file. If the error persists delete the "
                     "file at '%@'!",
                     m_cachePath);
        }
        m_changed = true;
    }

    void TakeCached(IKZList* manifests)
    {
        for (IExtensionManifest* manifest : Each<IExtensionManifest>(manifests)) {
            IKZString* path = manifest->GetExtensionManifestPath();
            if (IKZFile::Exists(path)) {
                m_cached[ToUTF8(path)] = manifest;
                LogInfo("Found ExtensionManifest in cache: %@", path);
            } else {
                m_changed = true;
            }
        }
    }

    void ScanFolder(IKZString* folder)
    {
        if (!IKZFile::Exists(folder))
            return;
        LogDebug("Searching for valid extensions in '%s'", folder);
        for (IKZString* name : Each<IKZString>(IKZFile::ListChildren(folder)))
            LogFolderErrors(folder, [&] { ScanEntry(IKZFile::Join(folder, name)); });
    }

    void ScanEntry(IKZString* entry)
    {
        AutoReleasePoolScope pool;
        IKZString* path = IKZFile::Join(entry, "vora/manifest.xml"_kz);
        if (IKZFile::IsDirectory(entry) && IKZFile::Exists(path))
            m_pathMap->Put(path, CurrentManifest(path));
    }

    KZRef<IExtensionManifest> CurrentManifest(IKZString* path)
    {
        const auto cached = m_cached.extract(ToUTF8(path));
        if (!cached) {
            LogDebug("No cached ExtensionManifest found, creating new (%@).", path);
        } else if (HasChanged(cached.mapped(), path)) {
            LogDebug("ExtensionManifest in file system has changed, replace the cached (%@).", path);
        } else {
            LogDebug("ExtensionManifest in cache is still the same (%@).", path);
            return cached.mapped();
        }
        m_changed = true;
        return IExtensionManifestFactory::ExtensionManifestFromFile(m_context, path);
    }

    // The texts of a manifest come from its properties file as well.
    bool HasChanged(const IExtensionManifest* cached, IKZString* path) const
    {
        const auto& then = cached->GetLocalization();
        const auto now = IExtensionManifest::LocalizationOf(path, m_environment->GetUserInterfaceLocale());
        return !IsSameDate(cached->GetModDate(), IKZFile::LastModified(path)) ||
               !AreEqual(then.propertiesPath, now.propertiesPath) ||
               !IsSameDate(then.propertiesModDate, now.propertiesModDate);
    }

    // A cached manifest that the scan did not come by counts for as long as its file exists.
    IKZList* ListManifests()
    {
        for (const auto& [path, manifest] : m_cached)
            m_pathMap->Put(manifest->GetExtensionManifestPath(), manifest);
        IKZMutableList* manifests = IKZMutableList::Create();
        for (IKZType* manifest : Each(m_pathMap->ValueIterator()))
            manifests->Add(manifest);
        return manifests;
    }

    void WriteCache(IKZList* manifests) const
    {
        try {
            AutoReleasePoolScope pool;
            IExtensionManifestSerializer::Serializer(m_host)->SerializeToFile(manifests, m_cachePath);
        } catch (const KZException& error) {
            LogError("An error occurred while trying to persisting the cache file at %@: %@", m_cachePath,
                     error.GetMessage());
        } catch (...) {
            LogError("A general error occurred while persisting the cache file to '%@'!", m_cachePath);
        }
    }

    IServiceContext* m_context;
    services::host::IEnvironment* m_environment;
    IKZString* m_cachePath;
    IKZMap* m_host;
    // The path map's order depends on the order of insertion. Cached manifests wait here until the scan reaches
    // them, so that a start from the cache settles ties and numbers menu items as a cold one does.
    std::map<std::string, KZRef<IExtensionManifest>> m_cached;
    KZRef<IKZMutableMap> m_pathMap = IKZMutableMap::CreateRef();
    bool m_changed = false;
};

} // namespace

IKZList* FindManifests(IServiceContext* context, IKZList* lookupFolders, IKZString* cachePath)
{
    return ManifestFinder(context, cachePath).Find(lookupFolders);
}

} // namespace vora::extension
