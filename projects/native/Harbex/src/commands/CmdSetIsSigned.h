#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Records the outcome of a signature check. With `fromStageManager` the caller must be a stage manager.
class CmdSetIsSigned : public CmdExtensionCall {
public:
    static CmdSetIsSigned* Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                   IKZBool* isSigned, IKZBool* isMakerExtension, IKZBool* fromStageManager);
};

} // namespace vora::commands
