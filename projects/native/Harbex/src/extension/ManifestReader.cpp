#include "extension/ManifestReader.h"

#include "extension/DispatchInfoReader.h"
#include "host/IEnvironment.h"

#include <unordered_map>

namespace vora::extension {

namespace {

using services::harbex::ILocalizationService;
using services::host::IEnvironment;
using xml::IXPathNode;

// One element of the ExtensionList.
struct ExtensionData {
    IKZString* id;
    IKZString* version;
    DispatchInfo dispatchInfo;
};

// The one runtime that a manifest may require is this library.
void CheckRuntimeAttributes(IKZString* name, IKZString* version)
{
    if (!name || !version) {
        KZIllegalArgument::Throw("The %s attribute of the RequiredRuntime element is missing",
                                 name ? "Version" : "Name");
    }
    if (!name->Equals("VORA"_kz))
        KZIllegalArgument::Throw("Illegal value for Name attribute of RequiredRuntime element: %@", name);
}

// Null when the manifest requires none.
IExtension::IRuntime* ReadRequiredRuntime(const Elements& elements)
{
    IExtension::IRuntime* runtime = nullptr;
    for (IXPathNode* element : elements) {
        IKZString* name = AttributeOf(element, "Name"_kz);
        IKZString* version = AttributeOf(element, "Version"_kz);
        CheckRuntimeAttributes(name, version);
        if (runtime)
            KZIllegalArgument::Throw("Found multiple RequiredRuntime elements with same Name: %@", name);
        runtime = IExtension::IRuntime::Runtime(name, IVersionRange::VersionRange(version));
        LogDebug("Found RequiredRuntime with name '%s' and version '%s'", name, version);
    }
    return runtime;
}

class ManifestReader {
public:
    ManifestReader(IServiceContext* context, IKZString* path, IXPathNode* root, const ManifestFormat& format)
        : m_format(format),
          m_environment(context->GetService<IEnvironment>()),
          m_path(path),
          m_basePath(IKZFile::DirName(IKZFile::DirName(path))),
          m_modDate(IKZFile::LastModified(path)),
          m_localization(IExtensionManifest::LocalizationOf(path, m_environment->GetUserInterfaceLocale())),
          m_dispatchInfoReader(format, context->GetService<ILocalizationService>(), m_localization.propertiesPath),
          m_root(root),
          m_requirements(m_root / "ExecutionEnvironment"_kz),
          m_bundleId(RequiredAttribute("ExtensionBundleId"_kz)),
          m_bundleVersion(IVersion::Version(RequiredAttribute("ExtensionBundleVersion"_kz))),
          m_runtime(ReadRequiredRuntime(m_requirements / "RequiredRuntimeList"_kz / "RequiredRuntime"_kz))
    {
    }

    IExtensionManifest* Read() const
    {
        const char* mismatch = FindMismatch();
        if (mismatch)
            LogInfo("ExtensionManifest is not valid for this %s (%@)", mismatch, m_path);
        return IExtensionManifest::ExtensionManifest({.extensionBundleId = m_bundleId,
                                                      .extensionBundleVersion = m_bundleVersion,
                                                      .extensions = mismatch ? IKZList::EmptyList() : ReadExtensions(),
                                                      .valid = true,
                                                      .extensionManifestPath = m_path,
                                                      .modDate = m_modDate,
                                                      .localization = m_localization});
    }

private:
    IKZString* RequiredAttribute(IKZString* name) const
    {
        IKZString* value = m_root.Attribute(name);
        if (!value)
            KZIllegalArgument::Throw("The ExtensionManifest in '%@' does not contain an %@", m_basePath, name);
        return value;
    }

    // Names the first requirement that is not met; null when all are.
    const char* FindMismatch() const
    {
        if (!SuitsHost())
            return "host";
        if (!ListsLocale(m_environment->GetLocale()) && !ListsLocale("All"_kz))
            return "locale";
        if (m_runtime && !m_runtime->GetVersionRange()->Contains(IVersion::Version(m_environment->GetRuntimeVersion())))
            return "VORA runtime";
        return nullptr;
    }

    bool SuitsHost() const
    {
        const Elements hosts = m_requirements / "HostList"_kz / "Host"_kz;
        IXPathNode* host = hosts.Where("Name"_kz, m_environment->GetAppName()).First();
        IKZString* versions = AttributeOf(host, "Version"_kz);
        if (!versions)
            return host->IsValid();
        return IVersionRange::VersionRange(versions)->Contains(IVersion::Version(m_environment->GetAppVersion()));
    }

    bool ListsLocale(IKZString* code) const
    {
        return !(m_requirements / "LocaleList"_kz / "Locale"_kz).Where("Code"_kz, code).IsEmpty();
    }

    IKZList* ReadExtensions() const
    {
        std::vector<ExtensionData> entries = ReadExtensionList();
        ReadDispatchInfos(entries);
        std::erase_if(entries, [this](const ExtensionData& entry) { return !IsComplete(entry); });
        IKZMutableList* extensions = IKZMutableList::Create();
        for (const ExtensionData& entry : entries) {
            extensions->Add(CreateExtension(entry));
            LogInfo("Adding extension with id '%@'", entry.id);
        }
        return extensions;
    }

    // The second entry of an id already makes the registry drop the manifest. Each further one would only copy that
    // id's dispatch information again, by which a small file could fill the host's memory.
    std::vector<ExtensionData> ReadExtensionList() const
    {
        std::vector<ExtensionData> entries;
        std::unordered_map<std::string, int> timesListed;
        for (IXPathNode* element : m_root / "ExtensionList"_kz / "Extension"_kz) {
            IKZString* id = AttributeOf(element, "Id"_kz);
            if (++timesListed[ToUTF8(id)] > 2)
                continue;
            entries.push_back({id ? id : IKZString::Empty(), AttributeOf(element, "Version"_kz)});
            LogDebug("Found extension with id '%s'", entries.back().id);
        }
        return entries;
    }

    void ReadDispatchInfos(std::vector<ExtensionData>& entries) const
    {
        std::unordered_map<std::string, Elements> elementsById;
        for (IXPathNode* element : m_root / "DispatchInfoList"_kz / "Extension"_kz) {
            if (IKZString* id = AttributeOf(element, "Id"_kz))
                elementsById[ToUTF8(id)].Add(element);
        }
        for (ExtensionData& entry : entries) {
            const Elements dispatchInfos = elementsById[ToUTF8(entry.id)] / "DispatchInfo"_kz;
            entry.dispatchInfo = m_dispatchInfoReader.Read(dispatchInfos, m_environment->GetAppName());
        }
    }

    bool IsComplete(const ExtensionData& entry) const
    {
        if (entry.dispatchInfo.IsComplete(m_format))
            return true;
        LogInfo("Removing extension with id '%s' because it is incomplete", entry.id);
        return false;
    }

    IExtension* CreateExtension(const ExtensionData& entry) const
    {
        IExtension::Fields fields = entry.dispatchInfo.ToFields(m_basePath);
        fields.extensionBundleId = m_bundleId;
        fields.extensionBundleVersion = m_bundleVersion;
        fields.id = entry.id;
        if (entry.version)
            fields.version = IVersion::Version(entry.version);
        if (m_runtime)
            fields.requiredRuntimeList = IKZList::Create({m_runtime});
        return IExtension::Extension(std::move(fields));
    }

    const ManifestFormat& m_format;
    IEnvironment* m_environment;
    IKZString* m_path;
    IKZString* m_basePath;
    IKZDate* m_modDate;
    IExtensionManifest::Localization m_localization;
    DispatchInfoReader m_dispatchInfoReader;
    Elements m_root;
    Elements m_requirements;
    IKZString* m_bundleId;
    IVersion* m_bundleVersion;
    IExtension::IRuntime* m_runtime;
};

} // namespace

IExtensionManifest* ReadManifest(IServiceContext* context, IKZString* manifestPath, IXPathNode* root,
                                 const ManifestFormat& format)
{
    return ManifestReader(context, manifestPath, root, format).Read();
}

} // namespace vora::extension
