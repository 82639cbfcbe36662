#pragma once

#include "host/IApplicationCallbacks.h"
#include "platform/NotificationCenter.h"
#include "platform/View.h"
#include "support/Display.h"
#include "support/TestHost.h"
#include "support/Wait.h"
#include "ui/window/INativeWindow.h"

#include <gmock/gmock.h>

namespace vora::services::ui::window {

using test::WaitUntil;
using Bounds = INativeWindow::Bounds;
using platform::Size;

constexpr auto kNever = HarbexExtensionUnloadPolicy_Never;
constexpr auto kOnClose = HarbexExtensionUnloadPolicy_OnClose;
constexpr auto kOnHide = HarbexExtensionUnloadPolicy_OnHide;

// A window with content. No extension is behind it, so its unloads show only in the log.
struct WindowFixture {
    struct Content : platform::View {
        using View::View;

        void OnMouse(const platform::MouseEvent& event) override
        {
            if (const auto handler = onMouse)
                handler(event.type);
        }

        std::function<void(platform::MouseEvent::Type)> onMouse;
    };

    struct Kind {
        HarbexWindowType type;
        HarbexExtensionUnloadPolicy policy = kOnClose;
        bool isSubWindow = false;
        bool isHtml = false;
    };

    [[nodiscard]] bool Open(Kind kind)
    {
        ActAsOwnerOfSubWindows();
        window = INativeWindow::Create(host.Get<host::IApplicationCallbacks>(), kind.type, kind.isHtml);
        if (!window->Init({kind.type, "ext", kind.policy, false, {200, 200, 240, 160}, kind.isSubWindow}))
            return false;
        content = std::make_unique<Content>(Size{1, 1});
        window->SetContent(content->Handle());
        window->SetWindowTitle("Title");
        return true;
    }

    // How often "ext" was unloaded since the last call.
    int TakeUnloads()
    {
        const std::string log = host.Log();
        int count = 0;
        for (size_t at = m_logRead; (at = log.find("HarbexUnloadExtension called for extension : ext", at)) != log.npos;
             ++at)
            ++count;
        m_logRead = log.size();
        return count;
    }

    test::TestHost host;
    std::unique_ptr<Content> content;
    std::unique_ptr<INativeWindow> window;

private:
    // Observes after the library's own services, which look at the window.
    void ActAsOwnerOfSubWindows()
    {
        const auto deleteWindow = [this](void* closing) {
            EXPECT_EQ(closing, window.get());
            window.reset();
        };
        m_observation = platform::NotificationCenter::Default().AddObserver(HarbexUiSubWindowWillCloseNotification,
                                                                            nullptr, deleteWindow);
    }

    platform::NotificationCenter::Observation m_observation;
    size_t m_logRead = 0;
};

} // namespace vora::services::ui::window
