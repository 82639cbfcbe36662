#pragma once

#include "Harbex.h"
#include "core/IService.h"

namespace vora::commands {

// One thing that an extension can ask for. A command's static `Command` checks the inputs and answers it
// autoreleased; it is executed once, and then its getters answer results that live as long as it does.
// Both steps report failure by throwing, mostly a HarbexException or a CommandException; a few also answer a code
// other than 0.
class CmdExtensionCall : public IKZType {
public:
    virtual HarbexErrorCode Execute() = 0;
};

} // namespace vora::commands
