#include "event/Event.h"
#include "extension/IExtensionRegistry.h"
#include "support/Display.h"
#include "support/ExtensionFolder.h"
#include "support/TestHost.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

namespace vora {
namespace {

using namespace test;
using namespace testing;
using Texts = TestHost::Texts;

class DebugHandlerTest : public Test {
protected:
    // An unsigned extension outside the lookup folders. Answers its manifest.
    std::string Project(const std::string& id, const std::string& mainFile = "index.html")
    {
        WriteFile(m_projects / id / mainFile, "");
        return WriteManifest(m_projects / id,
                             {.id = id, .type = "Modeless", .mainPath = "./" + mainFile, .size = {{200, 100}}});
    }

    static void Send(const char* type, const std::string& data)
    {
        const HarbexEvent event{type, event::APPLICATION, nullptr, nullptr, data.c_str()};
        HarbexDispatchEvent(&event);
        RunPending();
    }

    static void Start(const Texts& manifests, const Texts& ids = {}, const std::string& appId = "TestHost")
    {
        std::string data = "<startDebug><appId>" + appId + "</appId><bundles>";
        for (const std::string& manifest : manifests)
            data += "<bundle manifestLocation='" + manifest + "'/>";
        data += "</bundles><startExtensionIds>";
        for (const std::string& id : ids)
            data += "<id>" + id + "</id>";
        Send(event::EVENT_TYPE_VORA_START_DEBUG, data + "</startExtensionIds></startDebug>");
    }

    static void Stop(const std::string& appId = "TestHost")
    {
        Send(event::EVENT_TYPE_VORA_STOP_DEBUG, "<stopDebug><appId>" + appId + "</appId></stopDebug>");
    }

    // The ids in the registry, with a star for those of the session.
    Texts Known() const
    {
        Texts ids;
        for (auto* each :
             vora::Each<extension::IExtension>(m_host.Get<extension::IExtensionRegistry>()->GetExtensions(nullptr))) {
            const std::string id = ToUTF8(each->GetId());
            ids.push_back(m_host.Record(id) && m_host.Record(id)->debug ? id + "*" : id);
        }
        std::ranges::sort(ids);
        return ids;
    }

    // Declared first, because it must outlive the windows of the host.
    std::optional<Display> m_display;
    TempFolder m_projects;
    TestHost m_host;
};

TEST_F(DebugHandlerTest, OneSessionAtATimeAddsItsExtensionsAndTakesOnlyThemAway)
{
    WriteFile(InstallExtension(m_host.root, {.id = "installed"}) / "index.html", "");
    ASSERT_EQ(m_host.SetUp(), 0);
    WriteFile(m_projects / "invalid.xml", "<other/>");
    m_host.onRegisterExtension = [](const char* id, auto...) {
        return id == std::string_view("refused") ? HarbexErrorCode_unknown : HarbexErrorCode_success;
    };

    Start({Project("a")}, {}, "OtherHost");
    Send(event::EVENT_TYPE_VORA_START_DEBUG, "<startDebug>");
    Start({});
    EXPECT_THAT(Known(), ElementsAre("installed"));

    Start({m_projects / "missing.xml", m_projects / "invalid.xml/below", m_projects / "invalid.xml", Project("a"),
           Project("refused"), Project("b")});
    Start({Project("c")});
    Stop("OtherHost");
    EXPECT_THAT(Known(), ElementsAre("a*", "b*", "installed"));
    EXPECT_THAT(m_host.Log(),
                AllOf(HasSubstr("Failde to parse event data <<startDebug>>"), HasSubstr("Extension Manifest not found"),
                      HasSubstr("Invalid Extension Manifest"), HasSubstr("Debug Session already running.")));

    Stop();
    EXPECT_THAT(Known(), ElementsAre("installed"));
    EXPECT_EQ(m_host.Record("a"), nullptr);
}

TEST_F(DebugHandlerTest, AStartThatFailsLeavesNothingBehind)
{
    WriteFile(InstallExtension(m_host.root, {.id = "installed"}) / "index.html", "");
    ASSERT_EQ(m_host.SetUp(), 0);

    Start({Project("a"), Project("installed")});
    EXPECT_THAT(Known(), ElementsAre("installed"));
    Start({Project("a")}, {"unknown"});
    EXPECT_THAT(Known(), ElementsAre("installed"));
    EXPECT_THAT(m_host.Errors(), Contains("Received Exception in DispatchGlobalEventTask").Times(2));
}

TEST_F(DebugHandlerTest, UnsignedExtensionsOfBothKindsRunUntilTheSessionStops)
{
    m_display.emplace();
    for (const char* companion : {"html", "player", "StageManager"})
        m_host.root.Install(companion);
    m_host.capabilities.DELEGATE_YOLE_ENGINE = true;
    ASSERT_EQ(m_host.SetUp(), 0);
    m_host.Listen(event::EVENT_TYPE_VORA_EXTENSION_UNLOADED);

    Start({Project("page"), Project("movie", "main.zbn")}, {"page", "movie"});
    ASSERT_THAT(Known(), ElementsAre("movie*", "page*")) << m_host.Log();
    ASSERT_TRUE(WaitUntil([this] { return m_host.Record("page")->loaded && m_host.Record("movie")->loaded; }));

    Stop();
    EXPECT_THAT(Known(), IsEmpty());
    EXPECT_TRUE(WaitUntil([this] { return m_host.events.size() == 2; }));
    m_host.Terminate();
    EXPECT_THAT(m_host.Errors(), IsEmpty());
}

} // namespace
} // namespace vora
