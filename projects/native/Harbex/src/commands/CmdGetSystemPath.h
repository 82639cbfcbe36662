#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// A well-known folder as a file URL. The type is one of the system-path keys of IEnvironment.h.
class CmdGetSystemPath : public CmdExtensionCall {
public:
    static CmdGetSystemPath* Command(IServiceContext* context, IKZString* extensionId, IKZString* type);

    virtual IKZString* GetPath() const = 0;
};

} // namespace vora::commands
