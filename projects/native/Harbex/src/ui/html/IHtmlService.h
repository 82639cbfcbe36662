#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

namespace vora::services::ui::html {

// Keeps the HTML extensions that are running, each in an engine process of its own. Main thread only.
class IHtmlService : public core::IService {
public:
    static inline IKZString* const ID = "vora::services::ui::html::IHtmlService"_kz;

    static KZRef<IHtmlService> Create(HarbexExtensionUnloadPolicy unloadPolicy);

    // Verifies and starts the extension, or activates its window if it runs already. The window appears later,
    // once the page is ready.
    virtual HarbexErrorCode LoadExtension(const HarbexExtensionData& extension) = 0;
    // When this returns, the window and the engine process are gone.
    virtual HarbexErrorCode UnloadExtension(const char* extensionId) = 0;
};

} // namespace vora::services::ui::html
