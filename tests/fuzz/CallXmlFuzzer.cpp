#include "Fuzzer.h"

#include "RunningHost.h"
#include "commands/IExtensionCallCommandFactory.h"
#include "xml/XmlHelpers.h"

using namespace vora;

// Any request gets an answer that is XML, or none; and any text can be made to stand inside an element.
int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    test::TestHost& host = fuzz::RunningHost();
    AutoReleasePoolScope pool;
    IKZString* request = nullptr;
    try {
        request = IKZString::Create(fuzz::TextOf(bytes, size));
    } catch (const KZIllegalArgument&) {
        return 0;
    }
    host.onEvalScript = [](const std::string&, const std::string& script) { return script; };
    IKZMutableString* answer = IKZMutableString::Create();
    host.Get<services::extensioncalls::IExtensionCallCommandFactory>()->HandleCall(fuzz::kExtensionId, request, answer);

    fuzz::Require(answer->IsEmpty() || GetXmlValue(answer, "/object"_kz), "an answer is XML");
    fuzz::Require(GetXmlValue(IKZString::Format("<a>%s</a>", EscapeUnlessMarkup(ToUTF8(request))), "/a"_kz),
                  "escaped text is XML");
    return 0;
}
