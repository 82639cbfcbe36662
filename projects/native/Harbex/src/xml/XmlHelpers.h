#pragma once

#include "xml/IXPathEvaluator.h"

#include <string>
#include <string_view>
#include <vector>

namespace vora {

// Makes a text fit to stand in an element or an attribute. The five special characters become entities, and those
// that XML cannot carry in any form, such as U+0001 or malformed UTF-8, become U+FFFD.
std::string EscapeXMLContent(std::string_view text);
IKZString* EscapeXMLContent(IKZString* text);

// For data that may be XML itself: a well-formed fragment stays markup, any other text is escaped.
std::string EscapeUnlessMarkup(std::string_view text);

// The string value of the first node selected: empty when there is none, null when the text is not XML.
IKZString* GetXmlValue(IKZString* xml, IKZString* xpath);
IKZString* GetXmlValueFromEvaluator(xml::IXPathEvaluator* evaluator, IKZString* xpath);

// The typed values that extensions exchange with the library. Texts and ids are escaped, markup is not.
std::string StringElement(std::string_view text);
std::string BooleanElement(bool value);
std::string ObjectElement(const std::string& markup);
std::string PropertyElement(std::string_view id, const std::string& markup);
std::string InvokeElement(std::string_view name, const std::string& arguments);

// A call of a player extension's event handler, with a run of such values as its arguments.
std::string CreateEventHandlerXMLString(const std::string& markup);

// Other calls into player content. They escape every argument themselves.
std::string CreateStageManagerRequestXMLString(const std::string& name);
std::string CreateStageManagerRequestXMLString(const std::string& name, const std::string& argument);
std::string CreateMenuItemClickEventXMLString(const std::string& extensionId, const std::string& eventName,
                                              const std::string& menuItemId, const std::string& menuItemName);
std::string CreateSimplePanelEventXMLString(const std::string& eventName, const std::string& eventType,
                                            const std::string& name, const std::string& extensionId);

// Reads a call that an extension makes, and appends its string and null arguments. Answers 0, or 1 when it is none.
int ParseExternalInterfaceXML(const char* xml, std::string& name, std::vector<std::string>& arguments);

// Skips whatever is not Base64.
std::string DecodeBase64(const std::string& text);

} // namespace vora
