#include "commands/IExtensionCallCommandFactory.h"

#include "commands/CmdFactoryExtensionCall.h"
#include "commands/CommandChecks.h"

#include <optional>

namespace vora::services::extensioncalls {
namespace {

using vora::commands::CmdFactoryExtensionCall;
using vora::commands::Require;

class ExtensionCallCommandFactory final : public IExtensionCallCommandFactory {
public:
    void Activate(IServiceContext* context) override { m_factory.emplace(context); }
    void Deactivate(IServiceContext*) override { m_factory.reset(); }

    HarbexErrorCode HandleCall(const std::string& callerId, IKZString* request, IKZMutableString* response) override
    {
        return Handle(true, callerId, request, response);
    }

    HarbexErrorCode HandleRawCall(const std::string& callerId, IKZString* request, IKZMutableString* response) override
    {
        return Handle(false, callerId, request, response);
    }

private:
    HarbexErrorCode Handle(bool stripHeader, const std::string& callerId, IKZString* request,
                           IKZMutableString* response)
    {
        if (!m_factory)
            KZNullPtr::Throw();
        Require(request, "request == NULL");
        Require(response, "response == NULL");
        std::string answer;
        const HarbexErrorCode code = m_factory->GetResult(stripHeader, callerId.c_str(), request->CString(), answer);
        response->Append(IKZString::Create(answer));
        return code;
    }

    std::optional<CmdFactoryExtensionCall> m_factory;
};

} // namespace

KZRef<IExtensionCallCommandFactory> IExtensionCallCommandFactory::Create()
{
    return MakeRef<ExtensionCallCommandFactory>();
}

} // namespace vora::services::extensioncalls
