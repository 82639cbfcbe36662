#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Closes a job, whoever opened it. Execute answers an error code when there is none of that id.
class CmdRemoveJob : public CmdExtensionCall {
public:
    static CmdRemoveJob* Command(IServiceContext* context, IKZString* extensionId, IKZString* id);
};

} // namespace vora::commands
