#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// The id of the newest stage manager, which is how a starting movie learns its own.
class CmdGetPendingStageManagerId : public CmdExtensionCall {
public:
    static CmdGetPendingStageManagerId* Command(IServiceContext* context, IKZString* extensionId);

    virtual IKZString* GetStageManagerId() const = 0;
};

} // namespace vora::commands
