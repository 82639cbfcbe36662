#include "ui/stagemanager/IStageManagerRegistry.h"

#include "core/HarbexException.h"
#include "core/ResourceUtility.h"
#include "host/IEnvironment.h"
#include "xml/IXPathEvaluator.h"

namespace vora::stagemanager {

namespace {

using extension::IVersion;
using xml::IXPathNode;

// Far above what the stage manager's manifest holds, which names a few movies.
constexpr int64_t kMaxStageManagerManifestSize = int64_t{4} << 20;

class StageManagerBundle final : public IStageManagerBundle {
public:
    StageManagerBundle(IVersion* version, IKZString* releasePath, IKZString* debugPath)
        : m_version(version), m_releasePath(releasePath), m_debugPath(debugPath)
    {
    }

    IVersion* GetVersion() const override { return m_version; }
    IKZString* GetReleasePath() const override { return m_releasePath; }
    IKZString* GetDebugPath() const override { return m_debugPath; }

    void Describe(IKZStringAppender& out) const override
    {
        out.AppendFormat("StageManagerBundle with Version (%@), ReleasePath (%@), DebugPath (%@)", m_version,
                         m_releasePath, m_debugPath);
    }

private:
    KZRef<IVersion> m_version;
    KZRef<IKZString> m_releasePath;
    KZRef<IKZString> m_debugPath;
};

IKZString* ReadMoviePath(IKZString* folder, IXPathNode* element, const char* build)
{
    IKZString* text = element->GetText()->GetStringValue();
    if (!text || !text->StartsWith("./"_kz))
        KZIllegalArgument::Throw("The relative %s path is invalid: %@", build, text);
    return folder->Concat(text->Substring(1));
}

void EnsureMovieExists(IKZString* path, const char* build)
{
    if (!IKZFile::Exists(path))
        KZIllegalArgument::Throw("The %s path does not exist: %@", build, path);
}

IStageManagerBundle* ReadBundle(IKZString* folder, IXPathNode* element)
{
    IKZString* releasePath = ReadMoviePath(folder, element->GetChild("Release"_kz), "release");
    IKZString* debugPath = ReadMoviePath(folder, element->GetChild("Debug"_kz), "debug");
    IKZString* versionText = element->GetAttribute("StageManagerVersion"_kz)->GetStringValue();
    IVersion* version = IVersion::Version(versionText ? versionText : IKZString::Empty());
    EnsureMovieExists(releasePath, "release");
    EnsureMovieExists(debugPath, "debug");
    return IStageManagerBundle::StageManagerBundle(version, releasePath, debugPath);
}

void AddBundle(IKZString* manifestPath, IXPathNode* element, IKZMutableList* bundles)
{
    try {
        IStageManagerBundle* bundle = ReadBundle(IKZFile::DirName(manifestPath), element);
        bundles->Add(bundle);
        LogDebug("Added StageManagerBundle %@", bundle);
    } catch (const KZException& error) {
        LogError("There was an error with the StageManagerBundle at %@: %@", manifestPath, error.GetMessage());
    }
}

IKZList* ReadBundleElements(IKZString* manifestPath)
{
    const auto content =
        harbex::util::ResourceUtility::CopyData(IKZFile::ReadAll(manifestPath, kMaxStageManagerManifestSize));
    xml::IXPathEvaluator* document =
        xml::XPathException::AssertValid(xml::IXPathEvaluator::Evaluator(content.get()),
                                         IKZString::Format("The StageManagerManifest at %@ is invalid", manifestPath));
    IKZList* elements = document->Evaluate("/StageManagerManifest/StageManager"_kz)->GetNodes();
    LogDebug("Found %d possible StageManagers in StageManagerManifest", elements->Count());
    return elements;
}

void ReadManifest(IKZString* path, IKZMutableList* bundles)
{
    LogDebug("Looking for available StageManagerBundles in StageManagerManifest at %@", path);
    try {
        if (!IKZFile::Exists(path))
            return LogDebug("No StageManagerManifest found at %@", path);
        for (IXPathNode* element : Each<IXPathNode>(ReadBundleElements(path)))
            AddBundle(path, element, bundles);
    } catch (const xml::XPathException& error) {
        LogError("An error occurred while parsing the StageManagerManifest at %@: %@", path, error.GetMessage());
    } catch (...) {
        LogError("An error occurred while parsing the StageManagerManifest at %@", path);
    }
}

IStageManagerBundle* FindMostRecent(IKZList* bundles)
{
    LogDebug("Determining the most recent StageManagerBundle");
    IStageManagerBundle* best = nullptr;
    for (IStageManagerBundle* bundle : Each<IStageManagerBundle>(bundles)) {
        LogDebug("Now checking %@ against %@", bundle, best);
        if (!best || bundle->GetVersion()->IsGreaterThan(best->GetVersion()))
            best = bundle;
    }
    HarbexException::Assert(best, HarbexErrorCode_stageManagerNotFound,
                            "StageManagerRegistry: Cannot find a valid StageManagerBundle. Please ensure that the "
                            "VORA Infrastructure is installed.");
    LogDebug("Will use %@ as the most current StageManagerBundle", best);
    return best;
}

class StageManagerRegistry final : public IStageManagerRegistry {
public:
    void Activate(IServiceContext* context) override
    {
        m_environment = context->GetService<services::host::IEnvironment>();
    }

    void Deactivate(IServiceContext*) override
    {
        m_environment.Reset();
        m_bundles->Clear();
        m_mostRecent.Reset();
    }

    IStageManagerBundle* GetStageManagerBundle() override
    {
        EnsureLoaded();
        return m_mostRecent;
    }

    IKZMutableList* GetStageManagerBundles() override
    {
        EnsureLoaded();
        return m_bundles;
    }

private:
    void EnsureLoaded()
    {
        if (m_mostRecent)
            return;
        LogDebug("Looking for available StageManagers");
        for (IKZString* folder : {m_environment->GetSystemDirectory(), m_environment->GetUserDirectory()})
            ReadManifest(IKZFile::Join(folder, "StageManager/StageManagerManifest.xml"_kz), m_bundles);
        m_mostRecent = FindMostRecent(m_bundles);
    }

    KZRef<services::host::IEnvironment> m_environment;
    KZRef<IKZMutableList> m_bundles = IKZMutableList::CreateRef();
    KZRef<IStageManagerBundle> m_mostRecent;
};

} // namespace

IStageManagerBundle* IStageManagerBundle::StageManagerBundle(IVersion* version, IKZString* releasePath,
                                                             IKZString* debugPath)
{
    return MakeAutoReleased<stagemanager::StageManagerBundle>(version, releasePath, debugPath);
}

IStageManagerRegistry* IStageManagerRegistry::StageManagerRegistry()
{
    return MakeAutoReleased<stagemanager::StageManagerRegistry>();
}

} // namespace vora::stagemanager
