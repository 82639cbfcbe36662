#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// How many pixels the screen has for each point at the given place, as a whole number.
class CmdGetHiDPIMode : public CmdExtensionCall {
public:
    static CmdGetHiDPIMode* Command(IKZNumber* x, IKZNumber* y);

    virtual IKZNumber* GetResult() const = 0;
};

} // namespace vora::commands
