#pragma once

#include <player/OrvlYOLEStage.h>

#include <map>
#include <memory>

namespace test {

// A player as a host makes one itself. Each stage is a window of its own, titled by the stage's name.
class OwnPlayer final : public OrvlYOLEStageDelegateProtocol {
public:
    OwnPlayer();
    virtual ~OwnPlayer();

    Opaque_YOLEPlayer* Handle() const { return m_mainStage->player(); }

private:
    bool orvlYOLEPlayerRequestNewStage(YOLECocoaPlayerRequestNewStageArgs& args) override;
    std::optional<std::string> orvlYOLEPlayerAppFunction(const std::string& request) override;
    bool orvlYOLEPlayerRequestUrl(YOLECocoaPlayerRequestUrlArgs& args) override;
    void orvlYOLEStageDisconnected(OrvlYOLEStage* stage) override { m_stages.erase(stage); }

    std::map<OrvlYOLEStage*, std::unique_ptr<OrvlYOLEStage>> m_stages;
    std::unique_ptr<OrvlYOLEStage> m_mainStage;
};

} // namespace test
