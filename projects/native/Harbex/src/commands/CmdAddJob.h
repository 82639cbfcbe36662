#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Opens a job. Its last two texts may be null.
class CmdAddJob : public CmdExtensionCall {
public:
    static CmdAddJob* Command(IServiceContext* context, IKZString* extensionId, IKZString* owner, IKZString* id,
                              IKZString* title, IKZString* text4, IKZString* text5);
};

} // namespace vora::commands
