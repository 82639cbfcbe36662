#pragma once

#include "xml/IXPathEvaluator.h"

#include <string>
#include <string_view>
#include <vector>

namespace vora {

// Replaces the five special characters, so that the text can stand in an element or an attribute.
std::string EscapeXMLContent(std::string_view text);
IKZString* EscapeXMLContent(IKZString* text);

// For data that may be XML itself: a well-formed fragment stays markup, any other text is escaped.
std::string EscapeUnlessMarkup(std::string_view text);

// The string value of the first node selected: empty when there is none, null when the text is not XML.
IKZString* GetXmlValue(IKZString* xml, IKZString* xpath);
IKZString* GetXmlValueFromEvaluator(xml::IXPathEvaluator* evaluator, IKZString* xpath);

// Calls into player content. They escape every argument themselves.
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
