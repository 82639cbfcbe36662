#include "extension/IInfoDumper.h"

#include "core/Paths.h"
#include "core/Preferences.h"
#include "core/VersionString.h"
#include "extension/IExtensionManifestFactory.h"
#include "extension/IExtensionRegistry.h"
#include "host/IEnvironment.h"
#include "ui/stagemanager/IStageManagerRegistry.h"
#include "ui/yole/YoleFramework.h"

#include <algorithm>
#include <set>

namespace vora::services::infodumper {

namespace {

using extension::kMaxManifestSize;
using host::IEnvironment;
using stagemanager::IStageManagerBundle;
using stagemanager::IStageManagerRegistry;

// All the manifests that the report lists, together, however many extensions there are.
constexpr int64_t kMaxManifestListSize = int64_t{64} << 20;

constexpr int kApiVersion = 4;
constexpr size_t kSeparatorLength = 60;

const char* YesOrNo(bool value)
{
    return value ? "Yes" : "No";
}

IKZString* GatherHostEnvInfo(IEnvironment* environment)
{
    return IKZString::Format(
        "Host environment:\n \tName:%s\n \tID:%s\n \tVersion:%s\n \tLocale:%s\n \tUI Locale:%s\n \tHarbex Version:%s\n"
        " \tRequired YOLE Version:%s\n \tQEX Runtime Version:%s\n \tQEX System Path:%s\n \tQEX User Path:%s\n"
        " \tPlayerDebuggerMode:%d",
        environment->GetAppName(), environment->GetAppId(), environment->GetAppVersion(), environment->GetLocale(),
        environment->GetUserInterfaceLocale(), environment->GetLibraryVersion(), environment->GetYoleVersion(),
        environment->GetRuntimeVersion(), environment->GetSystemDirectory(), environment->GetUserDirectory(),
        GetPlayerDebugMode());
}

IKZString* GatherYoleInfo()
{
    const ui::yole::YoleFramework* yole = ui::yole::FindYole();
    if (!yole)
        return "YOLE Information:\n \tNot installed"_kz;
    const uint32_t version = yole->GetVersion();
    return IKZString::Format(
        "YOLE Information:\n \tMajor Version:%d\n \tMinor Version:%d\n \tEngineering Version:%d\n \tIs Debug Build:%s",
        (version >> 16) & 0x7FF, (version >> 8) & 0xFF, version & 0xFF, YesOrNo(version >> 31));
}

IKZString* GatherVersionInfo()
{
    return IKZString::Format(
        "Harbex Version Information:\n \tMajor Version:%d\n \tMinor Version:%d\n \tPatch Version:%d\n \tAPI Version:%d",
        kMajorVersion, kMinorVersion, kMicroVersion, kApiVersion);
}

IKZString* GatherStageManagerInfo(IStageManagerRegistry* registry)
{
    const IStageManagerBundle* active = registry->GetStageManagerBundle();
    IKZMutableString* text = IKZMutableString::Create("StageManager Information:\n "_kz);
    for (IStageManagerBundle* bundle : Each<IStageManagerBundle>(registry->GetStageManagerBundles())) {
        text->AppendFormat("\tVersion:%s\n \tRelease ZBN Path:%s\n \tDebug ZBN Path:%s\n \tActive:%s\n",
                           bundle->GetVersion(), bundle->GetReleasePath(), bundle->GetDebugPath(),
                           YesOrNo(bundle == active));
    }
    return text;
}

// Collects the text of every manifest below some folders, at any depth.
class ManifestCollector {
public:
    const std::string& Text() const { return m_text; }

    void CollectManifestFiles(IKZString* folder)
    {
        LogErrors(folder, [&] {
            const bool mayHoldManifest = IKZFile::BaseName(folder)->ToLowerCase()->Equals("vora"_kz);
            if (!IKZFile::Exists(folder) ||
                !m_walked.emplace(ToUTF8(IKZFile::RealPath(folder)), mayHoldManifest).second)
                return;
            for (IKZString* name : Each<IKZString>(IKZFile::ListChildren(folder)))
                LogErrors(folder, [&] { CollectEntry(folder, name, mayHoldManifest); });
        });
    }

private:
    template <class Step>
    static void LogErrors(IKZString* folder, const Step& step)
    {
        try {
            AutoReleasePoolScope pool;
            step();
        } catch (const KZException&) {
            LogError("Error retrieving extension manifest files in directory: %@", folder);
        }
    }

    void CollectEntry(IKZString* folder, IKZString* name, bool mayHoldManifest)
    {
        IKZString* path = IKZFile::Join(folder, name);
        if (IKZFile::IsDirectory(path)) {
            if (!name->Equals("locale"_kz))
                CollectManifestFiles(path);
        } else if (mayHoldManifest && name->Equals("manifest.xml"_kz) && IKZFile::Exists(path)) {
            AppendManifest(path);
        }
    }

    void AppendManifest(IKZString* path)
    {
        const int64_t room = kMaxManifestListSize - static_cast<int64_t>(m_text.size());
        try {
            m_text +=
                ToUTF8(IKZString::Create(IKZFile::ReadAll(path, std::min(kMaxManifestSize, room))->View())) + '\n';
        } catch (const KZException&) {
            LogError("Error reading extension manifest file: %@", path);
        }
    }

    std::string m_text;
    // Links may lead to a folder again. Only the name by which it is reached says whether its manifest counts.
    std::set<std::pair<std::string, bool>> m_walked;
};

std::string GatherExtensionManifests()
{
    ManifestCollector collector;
    for (IKZString* folder : Each<IKZString>(extension::IExtensionRegistry::GetDefaultExtensionLookupPaths()))
        collector.CollectManifestFiles(folder);
    return collector.Text();
}

void WriteDumpFile(IKZString* path, const std::string& report)
{
    IKZFile::MakeDirectories(IKZFile::DirName(path));
    IKZChannel* file = IKZFileChannel::OpenForWriting(path);
    file->WriteFully(report.data(), report.size());
    file->Flush();
    file->Close();
}

class InfoDumper final : public IInfoDumper {
public:
    void Activate(IServiceContext* context) override { m_context = context; }
    void Deactivate(IServiceContext*) override { m_context.Reset(); }

    HarbexErrorCode DumpInstallationInfo(IKZMutableString* outPath) override
    {
        const std::string report = BuildReport();
        try {
            IKZString* path = GetDumpFilePath();
            outPath->Append(path);
            WriteDumpFile(path, report);
            return HarbexErrorCode_success;
        } catch (const KZException& error) {
            LogError("Error dumping installation information file: %@", error.GetMessage());
        } catch (...) {
            LogError("Error dumping installation information file.");
        }
        return HarbexErrorCode_systemError;
    }

private:
    std::string BuildReport() const
    {
        std::string report;
        for (IKZString* section :
             {GatherHostEnvInfo(m_context->GetService<IEnvironment>()), GatherYoleInfo(), GatherVersionInfo(),
              GatherStageManagerInfo(m_context->GetService<IStageManagerRegistry>())})
            report += ToUTF8(section) + '\n' + std::string(kSeparatorLength, '=') + '\n';
        return report + GatherExtensionManifests() + '\n';
    }

    IKZString* GetDumpFilePath() const
    {
        const std::string hostName = ToFileName(ToUTF8(m_context->GetService<IEnvironment>()->GetAppName()));
        return IKZFile::Join(GetLogFolder(), IKZString::Format("vora%d-%@-dump.log", kMajorVersion, hostName));
    }

    KZRef<IServiceContext> m_context;
};

} // namespace

KZRef<IInfoDumper> IInfoDumper::Create()
{
    return MakeRef<InfoDumper>();
}

} // namespace vora::services::infodumper
