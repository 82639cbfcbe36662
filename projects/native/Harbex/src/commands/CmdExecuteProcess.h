#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Starts an executable that the extension's manifest declares. An event announces its end.
class CmdExecuteProcess : public CmdExtensionCall {
public:
    static CmdExecuteProcess* Command(IServiceContext* context, IKZString* extensionId, IKZString* executableId,
                                      IKZList* arguments);
};

} // namespace vora::commands
