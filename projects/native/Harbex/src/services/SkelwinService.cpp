#include "services/ISkelwinService.h"

#include "core/Preferences.h"
#include "services/SkelwinUtil.h"

namespace vora::services::skelwin {
namespace {

constexpr const char* kProductFamily = "VQ";

class SkelwinService final : public ISkelwinService {
public:
    ~SkelwinService() override
    {
        if (m_session)
            m_framework->CloseSession(&m_session);
    }

    int LogEvent(const char* category, const char* subcategory, const char* name) override
    {
        return EnsureSession() ? m_framework->LogEvent(m_session, category, subcategory, name, nullptr, nullptr) : 0;
    }

    int NewDataGroup(const char* category, const char* subcategory, const char* name) override
    {
        int32_t group = -1;
        if (EnsureSession())
            m_framework->NewDataGroup(m_session, category, subcategory, name, &group, nullptr, 0);
        return group;
    }

    int AddToGroup(int group, const char* key, const char* value) override
    {
        return EnsureSession() ? m_framework->AddToGroup(m_session, group, key, value) : 0;
    }

private:
    // Asked at every call, so that opting in takes effect while the host runs.
    bool EnsureSession()
    {
        if (!m_session && GetSkelwinOptInState() == 1)
            StartSession();
        return m_session != nullptr;
    }

    void StartSession()
    {
        // The search may walk a large tree, so it is not repeated.
        if (!m_path) {
            m_path = SkelwinUtil::GetSkelwinLibPath();
            m_framework = SkelwinUtil::LoadLibAndFunctions(*m_path);
        }
        if (!m_framework)
            return;
        m_framework->Initialize(kProductFamily, true, IKZFile::DirName(IKZString::Create(*m_path))->CString());
        m_framework->StartSession(&m_session, kProductFamily, "VORA", "4.0", nullptr, nullptr);
    }

    std::optional<std::string> m_path;
    std::unique_ptr<SkelwinFramework> m_framework;
    SkelwinFramework::Session m_session = nullptr;
};

} // namespace

ISkelwinService* ISkelwinService::Service()
{
    return MakeAutoReleased<SkelwinService>();
}

} // namespace vora::services::skelwin
