#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Enables and checks the item of an extension's panel menu that has the given label. Answers the host's code.
class CmdUpdatePanelMenuItem : public CmdExtensionCall {
public:
    static CmdUpdatePanelMenuItem* Command(IServiceContext* context, IKZString* extensionId, IKZString* menuItemLabel,
                                           IKZBool* enabled, IKZBool* checked);
};

} // namespace vora::commands
