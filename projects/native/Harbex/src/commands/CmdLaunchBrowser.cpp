#include "commands/CmdLaunchBrowser.h"

#include "commands/CommandChecks.h"
#include "commands/CommandException.h"

namespace vora::commands {
namespace {

class CmdLaunchBrowserImpl final : public CmdLaunchBrowser {
public:
    HarbexErrorCode Execute() override
    {
        CommandException::Throw(HarbexRequestDenied, HarbexErrorCode_internalError,
                                "Launch Browser denied for this platform");
    }
};

} // namespace

CmdLaunchBrowser* CmdLaunchBrowser::Command(IServiceContext* context, IKZString* extensionId, IKZString* url)
{
    Require(context, "context not set");
    RequireText(extensionId, "extensionId not set");
    RequireText(url, "url not set");
    return MakeAutoReleased<CmdLaunchBrowserImpl>();
}

} // namespace vora::commands
