#pragma once

#include "commands/CmdExtensionCall.h"

namespace vora::commands {

// Writes the installation report.
class CmdDumpInstallationInfo : public CmdExtensionCall {
public:
    static CmdDumpInstallationInfo* Command(IServiceContext* context);

    virtual IKZString* GetDumpPath() = 0;
};

} // namespace vora::commands
