#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Takes the events that started an extension.
class CmdCheckStartOnEvent : public CmdExtensionCall {
public:
    static CmdCheckStartOnEvent* Command(IServiceContext* context, IKZString* extensionId);

    // A list of UndispatchedEvent.
    virtual IKZList* GetEvents() = 0;
};

} // namespace vora::commands
