#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <xercesc/dom/DOM.hpp>

namespace QVKSignLibInternal {

using xercesc::DOMDocument;
using xercesc::DOMElement;
using xercesc::DOMNode;

// Holds Xerces and XML-Security, which count their users, so a host that uses them too is not disturbed. It must
// outlive every object of theirs, exceptions included.
class XmlLibraries {
public:
    XmlLibraries();
    ~XmlLibraries();
    XmlLibraries(const XmlLibraries&) = delete;
    XmlLibraries& operator=(const XmlLibraries&) = delete;
};

struct XmlReleaser {
    void operator()(auto* object) const { object->release(); }
};
using Document = std::unique_ptr<DOMDocument, XmlReleaser>;

// Safe for hostile text: no DOCTYPE, and nothing nested deep enough to exhaust the stack of a recursive walk.
Document ParseXml(std::string_view text);

// The node as XML text in UTF-8.
std::string transcodeDocument(const DOMNode& node);
// Removes empty default namespaces and the serializer's declaration, which names the wrong encoding.
std::string cleanUpXML(std::string_view text);

// Xerces' own transcode() follows the locale. Null gives the empty text.
std::string ToUtf8(const XMLCh* text);
// Throws for bytes that are not UTF-8.
std::u16string ToUtf16(std::string_view text);

// `root` and every element below it, in document order.
std::vector<DOMElement*> AllElements(DOMElement& root);

// These know only elements of the XML signature namespace, by their local name. A null parent has no children.
bool IsNamed(const DOMElement& element, std::u16string_view name);
std::vector<DOMElement*> Children(const DOMElement* parent, std::u16string_view name);
DOMElement* FirstChild(const DOMElement* parent, std::u16string_view name);
// The first in document order, at any depth.
DOMElement* findDSIGNode(DOMElement& root, std::u16string_view name);
DOMElement& AppendChild(DOMElement& parent, const XMLCh* name);

// All text below the element, without line breaks. Null gives the empty text.
std::string TextOnOneLine(const DOMElement* element);

} // namespace QVKSignLibInternal
