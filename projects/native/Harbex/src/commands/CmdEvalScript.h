#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Calls a function of the extension's host script. Strings arrive there unchanged; other parameters are written as
// they describe themselves. Only one such call runs at a time: a second is refused.
class CmdEvalScript : public CmdExtensionCall {
public:
    static CmdEvalScript* Command(IServiceContext* context, IKZString* extensionId, IKZString* functionName,
                                  IKZList* parameters);

    virtual IKZString* GetResult() const = 0;
};

} // namespace vora::commands
