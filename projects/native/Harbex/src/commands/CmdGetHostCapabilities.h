#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Asks the host for its optional features. Execute answers the host's code; after a failure all are off.
class CmdGetHostCapabilities : public CmdExtensionCall {
public:
    static CmdGetHostCapabilities* Command(IServiceContext* context, IKZString* extensionId);

    virtual IKZString* GetResultXML() const = 0;
    // From each capability's name to an IKZBool.
    virtual IKZMap* GetResultMap() const = 0;
};

} // namespace vora::commands
