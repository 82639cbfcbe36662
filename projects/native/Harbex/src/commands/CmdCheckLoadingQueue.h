#pragma once

#include "commands/CmdExtensionCall.h"

#include <set>

namespace vora {
struct Service;
}

namespace vora::commands {

// Takes the extensions that wait to be loaded into a stage manager.
class CmdCheckLoadingQueue : public CmdExtensionCall {
public:
    static CmdCheckLoadingQueue* Command(IServiceContext* context, IKZString* stageManagerId);

    virtual const std::set<Service*>& GetQueuedServices() const = 0;
};

} // namespace vora::commands
