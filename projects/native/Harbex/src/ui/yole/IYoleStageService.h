#pragma once

#include "core/IService.h"
#include "ui/yole/IYoleStage.h"

#include <string>

namespace vora::services::ui::yole {

// Owns the stages of extensions' windows, each under the extension id of its window.
class IYoleStageService : public IService {
public:
    static inline IKZString* const ID = "vora::services::ui::yole::IYoleStageService"_kz;

    static KZRef<IYoleStageService> Create();

    virtual void AddStage(std::unique_ptr<IYoleStage> stage) = 0;
    // The id is free at once. The stage is deleted on a later pass of the main loop, since it may be the caller.
    virtual void RemoveStage(const std::string& extensionId) = 0;
    // Null when there is none.
    virtual IYoleStage* GetStageByExtensionId(const std::string& extensionId) = 0;

    // The extension's id when that is free; otherwise the first free one of id_sub1, id_sub2 and so on.
    virtual std::string GetUniqueStageId(const std::string& extensionId, bool& isSubWindow) = 0;
};

} // namespace vora::services::ui::yole
