#include "extension/IExtensionManifestSerializer.h"

#include "extension/IExtensionManifest.h"

#include <cstdio>

namespace vora::extension {

namespace {

constexpr int kBufferSize = 8192;
// Far above what the records of every manifest found come to. One that is larger is read as damaged, and so made again.
constexpr int64_t kMaxCacheSize = int64_t{64} << 20;

IKZString* const kFormatVersion = "1.0.0"_kz;

IKZString* IconKey(IExtension::IconType type)
{
    static const std::array kKeys{"Extension_IconTypeNormal"_kz, "Extension_IconTypeDisabled"_kz,
                                  "Extension_IconTypeRollOver"_kz, "Extension_IconTypeDarkNormal"_kz,
                                  "Extension_IconTypeDarkRollOver"_kz};
    return kKeys[type];
}

// Each record is stored as a map, which has no entry for a field that is null.
IKZMap* MapOf(std::initializer_list<IKZMap::Entry> entries)
{
    IKZMutableMap* map = IKZMutableMap::Create();
    for (const auto& [key, value] : entries) {
        if (value)
            map->Add(key, value);
    }
    return map;
}

template <class T>
IKZList* ListOf(IKZList* records, IKZMap* (*toMap)(const T*))
{
    if (!records)
        return nullptr;
    IKZMutableList* maps = IKZMutableList::Create();
    for (T* record : Each<T>(records))
        maps->Add(toMap(record));
    return maps;
}

IKZMap* ToMap(const IVersion* version)
{
    if (!version)
        return nullptr;
    return MapOf({{"Version_Major"_kz, IKZNumber::Create(version->GetMajor())},
                  {"Version_Minor"_kz, IKZNumber::Create(version->GetMinor())},
                  {"Version_Micro"_kz, IKZNumber::Create(version->GetMicro())},
                  {"Version_Special"_kz, version->GetSpecial()}});
}

IKZMap* ToMap(const IBound* bound)
{
    if (!bound)
        return nullptr;
    return MapOf({{"Bound_Inclusive"_kz, IKZBool::Create(bound->IsInclusive())},
                  {"Bound_Version"_kz, ToMap(bound->GetVersion())}});
}

IKZMap* ToMap(const IVersionRange* range)
{
    return MapOf({{"Version_Range_Lower_Bound"_kz, ToMap(range->GetLowerBound())},
                  {"Version_Range_Upper_Bound"_kz, ToMap(range->GetUpperBound())}});
}

IKZMap* ToMap(const IExtension::ISize* size)
{
    return size ? MapOf({{"Size_Height"_kz, size->GetHeight()}, {"Size_Width"_kz, size->GetWidth()}}) : nullptr;
}

IKZMap* ToMap(const IExtension::IRuntime* runtime)
{
    return MapOf({{"Runtime_Name"_kz, runtime->GetName()}, {"Runtime_Version"_kz, ToMap(runtime->GetVersionRange())}});
}

IKZMap* ToMap(const IExtension* extension)
{
    const auto icon = [extension](IExtension::IconType type) {
        return IKZMap::Entry{IconKey(type), extension->GetIconPath(type)};
    };
    return MapOf({
        {"Extension_BasePath"_kz, extension->GetBasePath()},
        {"Extension_ExtensionBundleId"_kz, extension->GetExtensionBundleId()},
        {"Extension_ExtensionBundleVersion"_kz, ToMap(extension->GetExtensionBundleVersion())},
        {"Extension_ExtensionId"_kz, extension->GetId()},
        {"Extension_ExtensionVersion"_kz, ToMap(extension->GetVersion())},
        {"Extension_MainPath"_kz, extension->GetMainPath()},
        {"Extension_ScriptPath"_kz, extension->GetScriptPath()},
        {"Extension_ScriptEngineId"_kz, extension->GetScriptEngineId()},
        {"Extension_AutoVisible"_kz, extension->GetAutoVisible()},
        {"Extension_StartOnEvents"_kz, extension->GetStartOnEvents()},
        {"Extension_Type"_kz, extension->GetType()},
        {"Extension_Menu"_kz, extension->GetMenu()},
        {"Extension_MenuPlacement"_kz, extension->GetMenuPlacement()},
        {"Extension_Size"_kz, ToMap(extension->GetSize())},
        {"Extension_MaxSize"_kz, ToMap(extension->GetMaxSize())},
        {"Extension_MinSize"_kz, ToMap(extension->GetMinSize())},
        icon(IExtension::IconTypeNormal),
        icon(IExtension::IconTypeDisabled),
        icon(IExtension::IconTypeRollOver),
        icon(IExtension::IconTypeDarkNormal),
        icon(IExtension::IconTypeDarkRollOver),
        {"Extension_DefaultExtensionData"_kz, extension->GetExtensionData(IExtension::DefaultExtensionData)},
        {"Extension_SpecialExtensionData"_kz, extension->GetExtensionData(IExtension::SpecialExtensionData)},
        {"Extension_RequiredRuntimeList"_kz, ListOf<IExtension::IRuntime>(extension->GetRequiredRuntimeList(), ToMap)},
    });
}

IKZMap* ToMap(const IExtensionManifest* manifest)
{
    return MapOf({
        {"ExtensionManifest_ExtensionBundleId"_kz, manifest->GetExtensionBundleId()},
        {"ExtensionManifest_ExtensionBundleVersion"_kz, ToMap(manifest->GetExtensionBundleVersion())},
        {"ExtensionManifest_Extensions"_kz, ListOf<IExtension>(manifest->GetExtensions(), ToMap)},
        {"ExtensionManifest_Valid"_kz, IKZBool::Create(manifest->IsValid())},
        {"ExtensionManifest_ExtensionManifestPath"_kz, manifest->GetExtensionManifestPath()},
        {"ExtensionManifest_ModDate"_kz, manifest->GetModDate()},
        {"ExtensionManifest_PropertiesPath"_kz, manifest->GetLocalization().propertiesPath},
        {"ExtensionManifest_PropertiesModDate"_kz, manifest->GetLocalization().propertiesModDate},
    });
}

template <class T>
T* Optional(const IKZMap* map, IKZString* key)
{
    return KZDynamicCast<T>(map->Get(key));
}

template <class T>
T* Required(const IKZMap* map, IKZString* key)
{
    return KZNullPtr::CheckNotNull(Optional<T>(map, key));
}

template <class T>
IKZList* ReadList(const IKZList* maps, T* (*read)(const IKZMap*))
{
    IKZMutableList* records = IKZMutableList::Create();
    for (IKZMap* map : Each<IKZMap>(maps))
        records->Add(read(map));
    return records;
}

IKZList* ReadStrings(const IKZList* list)
{
    IKZMutableList* strings = IKZMutableList::Create();
    for (IKZString* string : Each<IKZString>(list))
        strings->Add(string);
    return strings;
}

IVersion* ReadVersion(const IKZMap* map)
{
    if (!map)
        return nullptr;
    const auto part = [map](IKZString* key) { return Required<IKZNumber>(map, key)->IntValue(); };
    return IVersion::Version(part("Version_Major"_kz), part("Version_Minor"_kz), part("Version_Micro"_kz),
                             Optional<IKZString>(map, "Version_Special"_kz));
}

IBound* ReadBound(const IKZMap* map)
{
    if (!map)
        return nullptr;
    IVersion* version = ReadVersion(Optional<IKZMap>(map, "Bound_Version"_kz));
    IKZBool* inclusive = Optional<IKZBool>(map, "Bound_Inclusive"_kz);
    return version && inclusive ? IBound::Bound(version, inclusive->Value()) : nullptr;
}

IVersionRange* ReadRange(const IKZMap* map)
{
    return IVersionRange::VersionRange(ReadBound(Optional<IKZMap>(map, "Version_Range_Lower_Bound"_kz)),
                                       ReadBound(Optional<IKZMap>(map, "Version_Range_Upper_Bound"_kz)));
}

IExtension::ISize* ReadSize(const IKZMap* map)
{
    if (!map)
        return nullptr;
    return IExtension::ISize::Size(Optional<IKZNumber>(map, "Size_Height"_kz),
                                   Optional<IKZNumber>(map, "Size_Width"_kz));
}

IExtension::IRuntime* ReadRuntime(const IKZMap* map)
{
    return IExtension::IRuntime::Runtime(Required<IKZString>(map, "Runtime_Name"_kz),
                                         ReadRange(Required<IKZMap>(map, "Runtime_Version"_kz)));
}

IKZList* ReadRuntimes(const IKZList* maps)
{
    return maps && !maps->IsEmpty() ? ReadList(maps, ReadRuntime) : nullptr;
}

IExtension* ReadExtension(const IKZMap* map)
{
    const auto text = [map](IKZString* key) { return Optional<IKZString>(map, key); };
    const auto inner = [map](IKZString* key) { return Optional<IKZMap>(map, key); };
    IExtension::Fields fields{
        .basePath = text("Extension_BasePath"_kz),
        .extensionBundleId = text("Extension_ExtensionBundleId"_kz),
        .extensionBundleVersion = ReadVersion(inner("Extension_ExtensionBundleVersion"_kz)),
        .id = text("Extension_ExtensionId"_kz),
        .version = ReadVersion(inner("Extension_ExtensionVersion"_kz)),
        .mainPath = text("Extension_MainPath"_kz),
        .scriptPath = text("Extension_ScriptPath"_kz),
        .scriptEngineId = text("Extension_ScriptEngineId"_kz),
        .autoVisible = Optional<IKZBool>(map, "Extension_AutoVisible"_kz),
        .startOn = ReadStrings(Optional<IKZList>(map, "Extension_StartOnEvents"_kz)),
        .type = text("Extension_Type"_kz),
        .menu = text("Extension_Menu"_kz),
        .menuPlacement = text("Extension_MenuPlacement"_kz),
        .size = ReadSize(inner("Extension_Size"_kz)),
        .maxSize = ReadSize(inner("Extension_MaxSize"_kz)),
        .minSize = ReadSize(inner("Extension_MinSize"_kz)),
        .defaultExtensionData = text("Extension_DefaultExtensionData"_kz),
        .specialExtensionData = text("Extension_SpecialExtensionData"_kz),
        .requiredRuntimeList = ReadRuntimes(Optional<IKZList>(map, "Extension_RequiredRuntimeList"_kz)),
    };
    for (IExtension::IconType type : IExtension::kIconTypes)
        fields.iconPaths[type] = text(IconKey(type));
    return IExtension::Extension(std::move(fields));
}

IExtensionManifest* ReadCachedManifest(const IKZMap* map)
{
    return IExtensionManifest::ExtensionManifest({
        .extensionBundleId = Optional<IKZString>(map, "ExtensionManifest_ExtensionBundleId"_kz),
        .extensionBundleVersion = ReadVersion(Optional<IKZMap>(map, "ExtensionManifest_ExtensionBundleVersion"_kz)),
        .extensions = ReadList(Required<IKZList>(map, "ExtensionManifest_Extensions"_kz), ReadExtension),
        .valid = Required<IKZBool>(map, "ExtensionManifest_Valid"_kz)->Value(),
        .extensionManifestPath = Optional<IKZString>(map, "ExtensionManifest_ExtensionManifestPath"_kz),
        .modDate = Optional<IKZDate>(map, "ExtensionManifest_ModDate"_kz),
        .localization = {Optional<IKZString>(map, "ExtensionManifest_PropertiesPath"_kz),
                         Optional<IKZDate>(map, "ExtensionManifest_PropertiesModDate"_kz)},
    });
}

class ExtensionManifestSerializer final : public IExtensionManifestSerializer {
public:
    explicit ExtensionManifestSerializer(IKZMap* host) : m_host(KZNullPtr::CheckNotNull(host)) {}

    void SerializeToFile(IKZList* manifests, IKZString* path) override;
    IKZList* DeserializeFromFile(IKZString* path) override;
    void Serialize(IKZList* manifests, IKZChannel* channel) override;
    IKZList* Deserialize(IKZChannel* channel) override;

private:
    KZRef<IKZMap> m_host;
};

void ExtensionManifestSerializer::SerializeToFile(IKZList* manifests, IKZString* path)
{
    KZNullPtr::ThrowIfNull(manifests);
    IKZFile::MakeDirectories(IKZFile::DirName(path));
    // Another instance of the host may be reading the file, or writing it too, so it is replaced in one step.
    IKZString* draft = IKZString::Format("%@.%d", path, IKZEnvironment::Get()->GetPid());
    try {
        Serialize(manifests, IKZFileChannel::OpenForWriting(draft));
        if (std::rename(draft->CString(), path->CString()) != 0)
            KZSysError::ThrowErrno("rename");
    } catch (...) {
        std::remove(draft->CString());
        throw;
    }
}

IKZList* ExtensionManifestSerializer::DeserializeFromFile(IKZString* path)
{
    if (!IKZFile::Exists(path))
        KZIllegalArgument::Throw("File '%@' does not exist", path);
    return Deserialize(IKZDataReader::Create(IKZFile::ReadAll(path, kMaxCacheSize)));
}

void ExtensionManifestSerializer::Serialize(IKZList* manifests, IKZChannel* channel)
{
    IKZList* content = ListOf<IExtensionManifest>(KZNullPtr::CheckNotNull(manifests), ToMap);
    IKZChannel* writer = IKZBufferedWriter::Create(channel, kBufferSize);
    IKZSerializer::Create(writer, writer)
        ->Serialize(MapOf({{"Serializer_Version"_kz, kFormatVersion},
                           {"Serializer_Host"_kz, m_host},
                           {"Serializer_Content"_kz, content}}));
    writer->Close();
}

IKZList* ExtensionManifestSerializer::Deserialize(IKZChannel* channel)
{
    IKZChannel* reader = IKZBufferedReader::Create(channel, kBufferSize);
    IKZMap* root = KZDynamicCast<IKZMap>(IKZSerializer::Create(reader, reader)->Deserialize());
    reader->Close();

    IKZString* version = Optional<IKZString>(root, "Serializer_Version"_kz);
    if (!kFormatVersion->Equals(version)) {
        KZIllegalArgument::Throw("The serialized content was serialized with a different version (found %@, current %@",
                                 version, kFormatVersion);
    }
    if (!m_host->Equals(Optional<IKZMap>(root, "Serializer_Host"_kz)))
        return nullptr;
    return ReadList(Required<IKZList>(root, "Serializer_Content"_kz), ReadCachedManifest);
}

} // namespace

IExtensionManifestSerializer* IExtensionManifestSerializer::Serializer(IKZMap* host)
{
    return MakeAutoReleased<ExtensionManifestSerializer>(host);
}

} // namespace vora::extension
