#include "xml/XmlHelpers.h"

#include "xml/XmlParser.h"

#include <bit>
#include <libxml/chvalid.h>
#include <utility>

extern "C" {
#include <b64/cdecode.h>
}

namespace vora {
namespace {

using xml::IXPathEvaluator;
using xml::IXPathNode;
using xml::IXPathResult;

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

// Removes the first character from `text`: a byte and the continuation bytes that it calls for.
std::string_view TakeCharacter(std::string_view& text)
{
    const size_t wanted = std::countl_one(static_cast<unsigned char>(text.front()));
    size_t length = 1;
    while (length < wanted && length < text.size() && (text[length] & 0xC0) == 0x80)
        ++length;
    return std::exchange(text, text.substr(length)).substr(0, length);
}

// False also for half a surrogate pair, and for bytes that are not the shortest UTF-8 of anything.
bool IsXmlCharacter(std::string_view bytes)
{
    static constexpr int kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    int length = static_cast<int>(bytes.size());
    const int code = xmlGetUTF8Char(reinterpret_cast<const unsigned char*>(bytes.data()), &length);
    return xmlIsCharQ(code) && code >= kSmallestOfLength[length] && std::cmp_equal(length, bytes.size());
}

// A document has only one root, so a text cannot close the wrapper and get away with it.
bool IsWellFormedFragment(std::string_view text)
{
    const std::string document = "<fragment>" + std::string(text) + "</fragment>";
    return text.find('\0') == std::string_view::npos && xml::ParseDocument(document.c_str(), xml::Errors::Ignore);
}

} // namespace

std::string EscapeXMLContent(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 2);
    while (!text.empty()) {
        const std::string_view character = TakeCharacter(text);
        if (const char* entity = EntityFor(character.front()))
            escaped += entity;
        else
            escaped += IsXmlCharacter(character) ? character : "\uFFFD";
    }
    return escaped;
}

IKZString* EscapeXMLContent(IKZString* text)
{
    return IKZString::Create(EscapeXMLContent(ToUTF8(KZNullPtr::CheckNotNull(text))));
}

std::string EscapeUnlessMarkup(std::string_view text)
{
    std::string escaped = EscapeXMLContent(text);
    if (escaped != text && IsWellFormedFragment(text)) {
        escaped = text;
        if (text.find('<') != text.npos)
            return escaped;
    }
    // A reader would turn a bare carriage return into a line feed.
    for (size_t found = 0; (found = escaped.find('\r', found)) != std::string::npos;)
        escaped.replace(found, 1, "&#13;");
    return escaped;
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

std::string StringElement(std::string_view text)
{
    return "<string>" + EscapeXMLContent(text) + "</string>";
}

std::string BooleanElement(bool value)
{
    return value ? "<true/>" : "<false/>";
}

std::string ObjectElement(const std::string& markup)
{
    return "<object>" + markup + "</object>";
}

std::string PropertyElement(std::string_view id, const std::string& markup)
{
    return "<property id=\"" + EscapeXMLContent(id) + "\">" + markup + "</property>";
}

std::string InvokeElement(std::string_view name, const std::string& arguments)
{
    return "<invoke name=\"" + EscapeXMLContent(name) + "\" returntype=\"xml\"><arguments>" + arguments +
           "</arguments></invoke>";
}

std::string CreateEventHandlerXMLString(const std::string& markup)
{
    return InvokeElement("ExtensionEventHandler_2_0", markup);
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
    const std::string details = PropertyElement("menuItemId", StringElement(menuItemId)) +
                                PropertyElement("menuItemName", StringElement(menuItemName));
    return CreateEventHandlerXMLString(StringElement(extensionId) + StringElement(eventName) + ObjectElement(details));
}

std::string CreateSimplePanelEventXMLString(const std::string& eventName, const std::string& eventType,
                                            const std::string& name, const std::string& extensionId)
{
    std::string arguments = StringElement(extensionId) + StringElement(eventName);
    if (!eventType.empty() && !name.empty())
        arguments += ObjectElement(PropertyElement("eventType", StringElement(eventType)) +
                                   PropertyElement("name", StringElement(name)));
    return CreateEventHandlerXMLString(arguments);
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
