#include "xml/XmlHelpers.h"

#include "xml/XmlParser.h"

extern "C" {
#include <b64/cdecode.h>
}

namespace vora {
namespace {

using xml::IXPathEvaluator;
using xml::IXPathNode;
using xml::IXPathResult;

constexpr std::string_view kEventHandlerName = "ExtensionEventHandler_2_0";

const char* EntityFor(char character)
{
    switch (character) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// A document has only one root, so a text cannot close the wrapper and get away with it.
bool IsWellFormedFragment(std::string_view text)
{
    if (text.find_first_of("<&>") == std::string_view::npos)
        return true;
    const std::string document = "<fragment>" + std::string(text) + "</fragment>";
    return text.find('\0') == std::string_view::npos && xml::ParseDocument(document.c_str(), xml::Errors::Ignore);
}

std::string StringElement(std::string_view text)
{
    return "<string>" + EscapeXMLContent(text) + "</string>";
}

std::string PropertyElement(const std::string& id, std::string_view text)
{
    return "<property id=\"" + id + "\">" + StringElement(text) + "</property>";
}

std::string InvokeElement(std::string_view name, const std::string& arguments)
{
    return "<invoke name=\"" + EscapeXMLContent(name) + "\" returntype=\"xml\"><arguments>" + arguments +
           "</arguments></invoke>";
}

} // namespace

std::string EscapeXMLContent(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 2);
    for (char character : text) {
        if (const char* entity = EntityFor(character))
            escaped += entity;
        else
            escaped += character;
    }
    return escaped;
}

IKZString* EscapeXMLContent(IKZString* text)
{
    return IKZString::Create(EscapeXMLContent(ToUTF8(KZNullPtr::CheckNotNull(text))));
}

std::string EscapeUnlessMarkup(std::string_view text)
{
    return IsWellFormedFragment(text) ? std::string(text) : EscapeXMLContent(text);
}

IKZString* GetXmlValue(IKZString* xml, IKZString* xpath)
{
    return GetXmlValueFromEvaluator(IXPathEvaluator::Evaluator(xml ? xml->CString() : nullptr), xpath);
}

IKZString* GetXmlValueFromEvaluator(IXPathEvaluator* evaluator, IKZString* xpath)
{
    IXPathResult* result = evaluator->Evaluate(xpath);
    if (!result->IsValid())
        return nullptr;
    IXPathNode* node = result->GetFirstNode();
    return node->IsValid() ? node->GetStringValue() : IKZString::Empty();
}

std::string CreateStageManagerRequestXMLString(const std::string& name)
{
    return InvokeElement(name, "");
}

std::string CreateStageManagerRequestXMLString(const std::string& name, const std::string& argument)
{
    return InvokeElement(name, StringElement(argument));
}

std::string CreateMenuItemClickEventXMLString(const std::string& extensionId, const std::string& eventName,
                                              const std::string& menuItemId, const std::string& menuItemName)
{
    const std::string details = "<object>" + PropertyElement("menuItemId", menuItemId) +
                                PropertyElement("menuItemName", menuItemName) + "</object>";
    return InvokeElement(kEventHandlerName, StringElement(extensionId) + StringElement(eventName) + details);
}

std::string CreateSimplePanelEventXMLString(const std::string& eventName, const std::string& eventType,
                                            const std::string& name, const std::string& extensionId)
{
    std::string arguments = StringElement(extensionId) + StringElement(eventName);
    if (!eventType.empty() && !name.empty())
        arguments += "<object>" + PropertyElement("eventType", eventType) + PropertyElement("name", name) + "</object>";
    return InvokeElement(kEventHandlerName, arguments);
}

int ParseExternalInterfaceXML(const char* xml, std::string& name, std::vector<std::string>& arguments)
{
    AutoReleasePoolScope pool;
    IXPathNode* invoke = IXPathEvaluator::Evaluator(xml)->Evaluate("/invoke"_kz)->GetFirstNode();
    IXPathNode* nameAttribute = invoke->GetAttribute("name"_kz);
    if (!nameAttribute->IsValid())
        return 1;
    name = ToUTF8(nameAttribute->GetStringValue());

    // A union of two paths would select the same, but libxml2 merges one in quadratic time.
    IXPathResult* values = invoke->Evaluate("arguments/array/property/*[self::string or self::null]"_kz);
    if (!values->IsValid())
        return 1;
    for (IXPathNode* value : Each<IXPathNode>(values->GetNodes()))
        arguments.push_back(ToUTF8(value->GetStringValue()));
    return 0;
}

std::string DecodeBase64(const std::string& text)
{
    base64_decodestate state;
    base64_init_decodestate(&state);
    std::string bytes(text.size() + 1, '\0');
    bytes.resize(base64_decode_block(text.data(), static_cast<int>(text.size()), bytes.data(), &state));
    return bytes;
}

} // namespace vora
