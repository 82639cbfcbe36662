#include "core/IHarbex.h"

#include "Harbex.h"
#include "core/AsyncResponseTask.h"
#include "core/HarbexException.h"
#include "core/Reports.h"
#include "core/ResourceUtility.h"
#include "core/StartUp.h"
#include "event/IEventManager.h"
#include "extension/IInfoDumper.h"
#include "host/IApplicationCallbacks.h"
#include "host/IEnvironment.h"
#include "host/SkinInfo.h"
#include "job/IJobManager.h"
#include "services/IYDMService.h"
#include "ui/IUIService.h"

#include <algorithm>

namespace vora::internal {

namespace {

using services::core::IServiceLocator;
using services::harbex::IYDMService;
using services::host::IApplicationCallbacks;
using services::host::IEnvironment;
using services::ui::IUIService;

bool IsValidHostData(const HarbexHostData* hostData)
{
    return hostData && hostData->appName && hostData->appVersion && hostData->locale;
}

void CheckExtensionId(const std::string& extensionId)
{
    if (extensionId.empty())
        KZIllegalArgument::Throw("ExtensionId may not be empty");
}

void DeleteJobs(HarbexJob** jobs)
{
    for (HarbexJob** job = jobs; job && *job; ++job) {
        for (const char* text : {(*job)->owner, (*job)->id, (*job)->title, (*job)->text4, (*job)->text5})
            delete[] text;
        delete *job;
    }
    delete[] jobs;
}

void CopyJob(const job::IJob& job, HarbexJob& copy)
{
    using harbex::util::ResourceUtility;
    copy.owner = ResourceUtility::GetUTF8StringCopy(job.GetOwner());
    copy.id = ResourceUtility::GetUTF8StringCopy(job.GetId());
    copy.title = ResourceUtility::GetUTF8StringCopy(job.GetTitle());
    copy.text4 = ResourceUtility::GetUTF8StringCopy(job.GetText4());
    copy.text5 = ResourceUtility::GetUTF8StringCopy(job.GetText5());
}

class Harbex final : public IHarbex {
public:
    static inline Harbex* s_instance = nullptr;

    Harbex(const HarbexHostData& hostData, const HarbexSkinInfo& skinInfo, bool isApplicationOffline)
    {
        if (s_instance)
            KZIllegalArgument::Throw("Harbex already initialized");
        HarbexException::Assert(hostData.version <= HARBEX_HOST_DATA_VERSION,
                                HarbexErrorCode_incompatibleHostDataVersion,
                                "HarbexSetup incompatible version number. Expected %d or lower, but was %d.",
                                HARBEX_HOST_DATA_VERSION, hostData.version);
        s_instance = this;
        try {
            StartUp(m_locator, hostData, skinInfo, isApplicationOffline);
        } catch (...) {
            Shutdown();
            throw;
        }
        m_isRunning = true;
    }

    ~Harbex() override { Shutdown(); }

    void Shutdown() override
    {
        if (std::exchange(m_isRunning, false))
            UnloadPlayerExtensions();
        m_locator->DisposeAll();
        if (s_instance == this)
            s_instance = nullptr;
    }

    IServiceContext* GetServiceContext() override { return m_locator; }
    KZRef<IApplicationCallbacks> GetApplicationCallbacks() override { return Find<IApplicationCallbacks>(); }
    KZRef<IAppServices> GetAppServices() override { return Find<IAppServices>(); }
    KZRef<event::IEventManager> GetEventManager() override { return Find<event::IEventManager>(); }
    KZRef<IEnvironment> GetEnvironment() override { return Find<IEnvironment>(); }
    KZRef<IYDMService> GetYDMService() override { return Find<IYDMService>(); }

    HarbexErrorCode LoadExtension(const std::string& extensionId) override
    {
        Service* service = FindRecord(extensionId);
        if (!service)
            return HarbexErrorCode_internalError;
        ReportExtensionInfo(*service, m_locator);

        const auto ui = Find<IUIService>();
        if (service->IsHtml())
            return ui->LoadHtmlExtension(service->extensionData);
        if (ui->IsWindowTypeSupported(service->extensionData.windowType))
            return Find<IStageManagerController>()->LoadExtension(IKZString::Create(extensionId), IKZString::Empty());
        LogError("Host requested an extension with unsupported window type.");
        return HarbexErrorCode_extensionNotLoaded;
    }

    HarbexErrorCode UnloadExtension(const std::string& extensionId) override
    {
        const Service* service = FindRecord(extensionId);
        if (!service)
            return HarbexErrorCode_internalError;
        if (service->IsHtml())
            return Find<IUIService>()->UnloadHtmlExtension(extensionId.c_str());
        return Find<IStageManagerController>()->UnloadExtension(IKZString::Create(extensionId));
    }

    // The request names its caller itself.
    HarbexErrorCode ExtensionCall(const std::string& extensionId, const char* request, const char** result) override
    {
        CheckExtensionId(extensionId);
        return Find<IStageManagerController>()->HandleExternalInterfaceCall(IKZString::Create(request), result);
    }

    int GetJobs(HarbexJob*** jobs) override
    {
        IKZList* open = Find<job::IJobManager>()->GetJobs();
        std::unique_ptr<HarbexJob*, decltype(&DeleteJobs)> copies(new HarbexJob*[open->Count() + 1](), DeleteJobs);
        int count = 0;
        for (const job::IJob* job : Each<job::IJob>(open))
            CopyJob(*job, *(copies.get()[count++] = new HarbexJob{}));
        *jobs = copies.release();
        return count;
    }

    void PurgeJobs(HarbexJob** jobs) override { DeleteJobs(jobs); }

    void DYIAsyncCallback(const std::string& extensionId, const char* token, const char* data) override
    {
        Find<IAsyncEventManager>()->PostMessage(
            MakeRef<AsyncResponseTask>(m_locator, extensionId, token, OrEmpty(data)));
    }

    HarbexErrorCode DumpInstallationInfo(char* buffer) override
    {
        IKZMutableString* report = IKZMutableString::Create();
        const HarbexErrorCode result = Find<services::infodumper::IInfoDumper>()->DumpInstallationInfo(report);
        if (result != HarbexErrorCode_success)
            return result;
        const std::string path = ToUTF8(report);
        std::fill_n(buffer, HARBEX_DUMP_PATH_SIZE, '\0');
        const bool fits = path.copy(buffer, HARBEX_DUMP_PATH_SIZE - 1) == path.size();
        return fits ? HarbexErrorCode_success : HarbexErrorCode_unexpectedValue;
    }

private:
    template <class T>
    KZRef<T> Find()
    {
        return m_locator->GetService<T>();
    }

    Service* FindRecord(const std::string& extensionId)
    {
        CheckExtensionId(extensionId);
        return GetAppServices()->GetServiceWithID(extensionId.c_str());
    }

    // Unloading runs an extension's script and calls the host, which takes services that stop before the stages do.
    void UnloadPlayerExtensions()
    {
        const auto appServices = GetAppServices();
        for (unsigned index = 0; const Service* service = appServices->GetServiceAt(index); ++index) {
            if (service->playerActive)
                HarbexUnloadExtension(std::string(service->id).c_str());
        }
    }

    const KZRef<IServiceLocator> m_locator = IServiceLocator::Create();
    bool m_isRunning = false;
};

} // namespace

KZRef<IHarbex> IHarbex::Create(const HarbexHostData* hostData, const HarbexSkinInfo* skinInfo,
                               bool isApplicationOffline)
{
    if (!IsValidHostData(hostData) || !IsValidSkinInfo(skinInfo))
        HarbexException::InvalidParameter("HostData/SkinInfo invalid");
    return MakeRef<Harbex>(*hostData, *skinInfo, isApplicationOffline);
}

IHarbex* IHarbex::GetInstance()
{
    HarbexException::Assert(Harbex::s_instance, HarbexErrorCode_internalError, "Harbex not initialized");
    return Harbex::s_instance;
}

} // namespace vora::internal
