#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Replaces the menu of the extension's panel. The text "null" removes it.
class CmdSetPanelMenu : public CmdExtensionCall {
public:
    static CmdSetPanelMenu* Command(IServiceContext* context, IKZString* extensionId, IKZString* xml);
};

} // namespace vora::commands
