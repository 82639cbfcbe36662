#include "ui/yole/IYoleStageService.h"

#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "ui/window/INativeWindow.h"

#include <map>
#include <optional>
#include <vector>

namespace vora::services::ui::yole {

namespace {

class YoleStageService final : public IYoleStageService {
public:
    void Activate(IServiceContext*) override
    {
        m_subWindowObservation = platform::NotificationCenter::Default().AddObserver(
            window::HarbexUiSubWindowWillCloseNotification, nullptr,
            [this](void* closing) { SubWindowWillClose(*static_cast<window::INativeWindow*>(closing)); });
    }

    // The players have gone by now and disconnected their stages, but the main loop may never run again.
    void Deactivate(IServiceContext*) override
    {
        m_subWindowObservation.reset();
        m_deletionTimer.reset();
        m_stages.clear();
        m_removedStages.clear();
    }

    void AddStage(std::unique_ptr<IYoleStage> stage) override
    {
        const std::string extensionId = stage->GetNativeWindow()->GetExtensionId();
        m_stages[extensionId] = std::move(stage);
    }

    void RemoveStage(const std::string& extensionId) override
    {
        auto entry = m_stages.extract(extensionId);
        if (!entry)
            return;
        m_removedStages.push_back(std::move(entry.mapped()));
        m_deletionTimer.emplace(std::chrono::milliseconds(0), [this] { std::exchange(m_removedStages, {}); });
    }

    IYoleStage* GetStageByExtensionId(const std::string& extensionId) override
    {
        const auto entry = m_stages.find(extensionId);
        return entry == m_stages.end() ? nullptr : entry->second.get();
    }

    std::string GetUniqueStageId(const std::string& extensionId, bool& isSubWindow) override
    {
        std::string candidate = extensionId;
        for (int number = 1; m_stages.contains(candidate); ++number)
            candidate = extensionId + "_sub" + std::to_string(number);
        isSubWindow = candidate != extensionId;
        return candidate;
    }

private:
    void SubWindowWillClose(const window::INativeWindow& closing)
    {
        IYoleStage* stage = GetStageByExtensionId(closing.GetExtensionId());
        if (stage && stage->GetNativeWindow() == &closing)
            stage->Disconnect();
    }

    std::map<std::string, std::unique_ptr<IYoleStage>> m_stages;
    std::vector<std::unique_ptr<IYoleStage>> m_removedStages;
    std::optional<platform::Timer> m_deletionTimer;
    platform::NotificationCenter::Observation m_subWindowObservation;
};

} // namespace

KZRef<IYoleStageService> IYoleStageService::Create()
{
    return MakeRef<YoleStageService>();
}

} // namespace vora::services::ui::yole
