#include "commands/CmdFactoryExtensionCall.h"

#include "commands/CallHandlers.h"
#include "commands/CommandException.h"
#include "core/HarbexException.h"
#include "xml/XmlHelpers.h"

namespace vora::commands {
namespace {

using harbex::util::ResultBuilder;

// The protocol version and the caller's id.
constexpr size_t kHeaderArguments = 2;

void CheckArgumentCount(const CallHandler& handler, size_t count)
{
    if (count >= handler.minArguments && count <= handler.maxArguments)
        return;
    if (handler.minArguments == handler.maxArguments)
        HarbexException::InvalidParameter("params.size() == %d", handler.minArguments);
    if (handler.minArguments == 1)
        HarbexException::InvalidParameter("params.size() > 0");
    HarbexException::InvalidParameter("params.size() >= %d", handler.minArguments);
}

// Runs `handle` on a builder of its own, so that the answer of a failure never holds half the data of a success.
HarbexErrorCode Answer(const CallHandler& handler, const std::string& label, std::string& answer, auto handle)
{
    const auto fail = [&](HarbexRequestResult status, HarbexErrorCode code, const KZException* error) {
        if (error && handler.failures == CallHandler::Failures::Error)
            LogError("%@", error->GetMessage());
        else
            LogWarn("%s failed: %@", label, error ? error->GetMessage() : "unknown exception"_kz);
        ResultBuilder(answer).BuildHarbexRequestResult(status);
        return code;
    };
    try {
        ResultBuilder builder(answer);
        handle(builder);
        return HarbexErrorCode_success;
    } catch (const CommandException& error) {
        return fail(error.GetRequestResult(), error.GetErrorCode(), &error);
    } catch (const HarbexException& error) {
        return fail(HarbexRequestFailed, error.GetErrorCode(), &error);
    } catch (const KZException& error) {
        return fail(HarbexRequestFailed, HarbexErrorCode_internalError, &error);
    } catch (...) {
        return fail(HarbexRequestFailed, HarbexErrorCode_internalError, nullptr);
    }
}

} // namespace

HarbexErrorCode CmdFactoryExtensionCall::GetResult(bool stripHeader, const char* callerId, const char* request,
                                                   std::string& answer) const
{
    std::string name;
    std::vector<std::string> arguments;
    const bool isMalformed = ParseCallXml(stripHeader, request, name, arguments) != 0;
    const bool isForbidden = name.find("BrowserHistory.") != std::string::npos;
    const std::string label = "The call " + name + " of " + callerId;
    if (isForbidden || isMalformed) {
        LogWarn("%s was refused", label);
        return isForbidden ? HarbexErrorCode_unknown : HarbexErrorCode_invalidParam;
    }

    const CallHandler& handler = FindCallHandler(name);
    return Answer(handler, label, answer, [&](ResultBuilder& builder) {
        CheckArgumentCount(handler, arguments.size());
        Call call{m_context, IKZString::Create(callerId), IKZString::Create(name), {}, builder};
        for (const std::string& argument : arguments)
            call.arguments.push_back(IKZString::Create(argument));
        handler.handle(call);
    });
}

int CmdFactoryExtensionCall::ParseCallXml(bool stripHeader, const char* request, std::string& name,
                                          std::vector<std::string>& arguments)
{
    const int result = ParseExternalInterfaceXML(request, name, arguments);
    if (!stripHeader)
        return result;
    if (arguments.size() < kHeaderArguments)
        return 1;
    arguments.erase(arguments.begin(), arguments.begin() + kHeaderArguments);
    return result;
}

} // namespace vora::commands
