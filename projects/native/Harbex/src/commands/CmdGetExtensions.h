#pragma once

#include "commands/CmdExtensionCall.h"
#include "commands/IExtensionResult.h"

namespace vora::commands {

// The registered extensions with the given ids, or all of them for an empty set.
class CmdGetExtensions : public CmdExtensionCall {
public:
    static CmdGetExtensions* Command(IServiceContext* context, IKZSet* extensionIds);

    virtual IKZString* GetAppId() const = 0;
    // IExtensionResult objects, in the order of registration.
    virtual IKZList* GetExtensions() const = 0;
};

} // namespace vora::commands
