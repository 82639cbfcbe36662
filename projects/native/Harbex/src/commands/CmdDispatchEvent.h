#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Sends an event without waiting for its delivery. Only the data may be null or empty.
class CmdDispatchEvent : public CmdExtensionCall {
public:
    static CmdDispatchEvent* Command(IServiceContext* context, IKZString* type, IKZString* scope, IKZString* appId,
                                     IKZString* extensionId, IKZString* data);
};

} // namespace vora::commands
