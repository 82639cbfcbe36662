#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Loads another extension. The startup parameters may be null, and reach player extensions only.
class CmdLoadExtension : public CmdExtensionCall {
public:
    static CmdLoadExtension* Command(IServiceContext* context, IKZString* extensionId, IKZString* targetId,
                                     IKZString* startupParams);
};

} // namespace vora::commands
