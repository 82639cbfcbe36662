#include "services/AccessToken.h"

#include "xml/XmlHelpers.h"
#include "xml/XmlParser.h"

namespace vora::services::harbex {

std::optional<std::string> ReadAccessTokenAnswer(const char* eventData)
{
    // Tried quietly first, because the messages of the parser quote the text.
    if (!eventData || !xml::ParseDocument(eventData, xml::Errors::Ignore)) {
        LogError("The answer to a token request is not XML");
        return std::nullopt;
    }
    return DecodeBase64(ToUTF8(GetXmlValue(IKZString::Create(eventData), "details"_kz)));
}

} // namespace vora::services::harbex
