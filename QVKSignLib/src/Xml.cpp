/*
 * Wraps Xerces and XML-Security: their start and end, parsing with limits, writing, conversion
 * between UTF-8 and UTF-16, and a few searches through the tree. XmlLibraries must exist before
 * the other functions are used. Text enters through ParseXml, which returns a document that the
 * caller owns; the element pointers handed out by the searches belong to that document and die
 * with it. Errors of the parser become a Failure with a parse error code.
 */
#include "Xml.h"

#include "Failure.h"
#include "PackageFormat.h"
#include "Text.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/TransService.hpp>
#include <xsec/enc/OpenSSL/OpenSSLCryptoProvider.hpp>
#include <xsec/utils/XSECPlatformUtils.hpp>

namespace QVKSignLibInternal {

using namespace xercesc;

namespace {

// Destroying a provider empties OpenSSL's process-wide trust table, so this one is only ever lent out.
XSECCryptoProvider* LastingProvider()
{
    // Created on first use and never deleted; the destructor of XmlLibraries takes it back before
    // the library could destroy it.
    static XSECCryptoProvider* const s_provider = new OpenSSLCryptoProvider;
    return s_provider;
}

// Turns parser events into a document but stops at input beyond its limits. The checks run while
// the text is read, before the oversized part is added to the tree.
class GuardedParser final : public XercesDOMParser {
public:
    GuardedParser()
    {
        setDoNamespaces(true);
        setCreateEntityReferenceNodes(true);
        setLoadExternalDTD(false);
        setDisableDefaultEntityResolution(true);
    }

private:
    static constexpr int kMaxDepth = 64;
    static constexpr XMLSize_t kMaxAttributes = 64;

    void doctypeDecl(const DTDElementDecl&, const XMLCh*, const XMLCh*, bool, bool) override
    {
        // Thrown when the declaration begins, so no entity defined inside it can be expanded.
        // ParseXml does not catch Failure, so this message reaches the caller unchanged.
        throw Failure{QVKSIGN_ERROR_PARSE, "A signature file may not have a DOCTYPE"};
    }

    void startElement(const XMLElementDecl& declaration, unsigned int uri, const XMLCh* prefix,
                      const RefVectorOf<XMLAttr>& attributes, XMLSize_t count, bool isEmpty, bool isRoot) override
    {
        // The root has depth 1, so 64 nested elements pass and the next one throws. This also
        // limits the recursion in CollectElements.
        Require(++m_depth <= kMaxDepth && count <= kMaxAttributes, QVKSIGN_ERROR_PARSE, "Errors during parse");
        XercesDOMParser::startElement(declaration, uri, prefix, attributes, count, isEmpty, isRoot);
    }

    void endElement(const XMLElementDecl& declaration, unsigned int uri, bool isRoot, const XMLCh* prefix) override
    {
        // Keeps the depth a measure of nesting; without it, siblings would add up and a long flat
        // file would be refused.
        --m_depth;
        XercesDOMParser::endElement(declaration, uri, isRoot, prefix);
    }

    int m_depth = 0;
};

struct XmlTextReleaser {
    // The library's release wants the address of the pointer and sets it to null, which here
    // affects the parameter alone.
    void operator()(XMLCh* text) const { XMLString::release(&text); }
};

void CollectElements(DOMElement& element, std::vector<DOMElement*>& elements)
{
    // The parent is added before its children, which gives document order.
    elements.push_back(&element);
    for (DOMElement* child = element.getFirstElementChild(); child; child = child->getNextElementSibling())
        CollectElements(*child, elements);
}

} // namespace

XmlLibraries::XmlLibraries()
{
    // XML-Security builds on Xerces, so Xerces starts first and is ended last.
    XMLPlatformUtils::Initialize("en_US");
    try {
        XSECPlatformUtils::Initialise(LastingProvider());
    } catch (...) {
        // No destructor runs for an object whose constructor threw, so Xerces has to be given back
        // here.
        XMLPlatformUtils::Terminate();
        throw Failure{QVKSIGN_ERROR_INIT, "Error during initialisation of Xerces"};
    }
}

XmlLibraries::~XmlLibraries()
{
    // A count of 1 means that the next Terminate really shuts the library down and deletes its
    // provider. Clearing the pointer spares the lasting one, while a provider installed by the
    // host is left to the library.
    if (XSECPlatformUtils::initCount == 1 && XSECPlatformUtils::g_cryptoProvider == LastingProvider())
        XSECPlatformUtils::g_cryptoProvider = nullptr;
    XSECPlatformUtils::Terminate();
    XMLPlatformUtils::Terminate();
}

Document ParseXml(std::string_view text)
try {
    GuardedParser parser;
    parser.parse(MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                   u"serialized signature (in memory)"));
    // No error handler is installed, so errors may show up in this count instead of as exceptions.
    Require(parser.getErrorCount() == 0, QVKSIGN_ERROR_PARSE, "Errors during parse");
    // Without adoption the document would be destroyed along with the parser on return.
    Document document(parser.adoptDocument());
    Require(document && document->getDocumentElement(), QVKSIGN_ERROR_PARSE, "Errors during parse");
    return document;
} catch (const XMLException& error) {
    throw Failure{QVKSIGN_ERROR_PARSE, "An error occured during parsing\n   Message: " + ToUtf8(error.getMessage())};
} catch (const SAXException&) {
    throw Failure{QVKSIGN_ERROR_PARSE, "Errors during parse"};
} catch (const DOMException& error) {
    throw Failure{QVKSIGN_ERROR_PARSE,
                  "A DOM error occured during parsing\n   DOMException code: " + std::to_string(error.code)};
}

std::string transcodeDocument(const DOMNode& node)
{
    const std::unique_ptr<DOMLSSerializer, XmlReleaser> serializer(
        DOMImplementationRegistry::getDOMImplementation(u"LS")->createLSSerializer());
    // Leaves out attributes that come from defaults instead of the text; the next setting keeps
    // entity references as they are.
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true);
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMWRTEntities, true);
    const std::unique_ptr<XMLCh, XmlTextReleaser> text(serializer->writeToString(&node));
    Require(text != nullptr, QVKSIGN_ERROR_PARSE, "The signature cannot be written as text");
    return ToUtf8(text.get());
}

std::string cleanUpXML(std::string_view text)
{
    // The space before the attribute goes too, so `<a xmlns="" b="1">` becomes `<a b="1">`. Both
    // patterns are literal, so a declaration spelled otherwise stays.
    return ReplaceAll(ReplaceAll(text, R"( xmlns="")", ""),
                      R"(<?xml version="1.0" encoding="UTF-16" standalone="no" ?>)", "");
}

std::string ToUtf8(const XMLCh* text)
{
    if (!text || !*text)
        return {};
    const TranscodeToStr utf8(text, "UTF-8");
    // The converter frees its buffer when it goes out of scope, so the text is copied out with its
    // explicit length.
    return {reinterpret_cast<const char*>(utf8.str()), utf8.length()};
}

std::u16string ToUtf16(std::string_view text)
{
    if (text.empty())
        return {};
    const TranscodeFromStr utf16(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    return {utf16.str(), utf16.length()};
}

std::vector<DOMElement*> AllElements(DOMElement& root)
{
    std::vector<DOMElement*> elements;
    CollectElements(root, elements);
    return elements;
}

bool IsNamed(const DOMElement& element, std::u16string_view name)
{
    // The namespace is tested first: an element made without namespace support has a null local
    // name, which must not reach the comparison.
    return XMLString::equals(element.getNamespaceURI(), kSignatureNamespace) && element.getLocalName() == name;
}

std::vector<DOMElement*> Children(const DOMElement* parent, std::u16string_view name)
{
    std::vector<DOMElement*> children;
    // Looks at direct children alone; findDSIGNode is the search that goes deeper.
    for (auto* child = parent ? parent->getFirstElementChild() : nullptr; child;
         child = child->getNextElementSibling()) {
        if (IsNamed(*child, name))
            children.push_back(child);
    }
    return children;
}

DOMElement* FirstChild(const DOMElement* parent, std::u16string_view name)
{
    const auto children = Children(parent, name);
    return children.empty() ? nullptr : children.front();
}

DOMElement* findDSIGNode(DOMElement& root, std::u16string_view name)
{
    // The root itself is a candidate and comes first.
    for (DOMElement* element : AllElements(root)) {
        if (IsNamed(*element, name))
            return element;
    }
    return nullptr;
}

DOMElement& AppendChild(DOMElement& parent, const XMLCh* name)
{
    // The document owns the new element, so the returned reference lasts as long as the document
    // does.
    DOMElement* child = parent.getOwnerDocument()->createElementNS(kSignatureNamespace, name);
    parent.appendChild(child);
    return *child;
}

std::string TextOnOneLine(const DOMElement* element)
{
    return element ? unite_lines(ToUtf8(element->getTextContent())) : std::string();
}

} // namespace QVKSignLibInternal
