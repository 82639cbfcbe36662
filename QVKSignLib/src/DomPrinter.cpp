/*
 * Writes a DOM tree as XML text to the standard output. A PrinterScope sets the one formatter that
 * the functions here share, and operator<< does nothing without it. Print chooses the form by node
 * type and calls itself through PrintChildren for what lies below. The text goes through the
 * formatter, which encodes it as UTF-8, to writeChars.
 */
#include "DomPrinter.h"

#include "Failure.h"

#include <cstdio>
#include <ostream>

namespace QVKSignLibInternal {

using namespace xercesc;

namespace {

// Points into the living PrinterScope. As there is only one, scopes must not be nested: the end of
// the inner one would leave the outer without a printer.
XMLFormatter* gFormatter = nullptr;

bool HasText(const XMLCh* text)
{
    return text && *text;
}

// The escape mode stays with the formatter from call to call. Each call therefore starts by
// switching escapes off, and a part that needs them switches them on just before it.
void Write(const auto&... parts)
{
    ((*gFormatter << XMLFormatter::NoEscapes) << ... << parts);
}

void WriteId(const XMLCh* keyword, const XMLCh* id)
{
    if (HasText(id))
        Write(keyword, u"\"", id, u"\"");
}

void Print(const DOMNode& node);

void PrintChildren(const DOMNode& node, const XMLCh* ending)
{
    for (const DOMNode* child = node.getFirstChild(); child; child = child->getNextSibling()) {
        Print(*child);
        Write(ending);
    }
}

void PrintElement(const DOMNode& element)
{
    Write(u"<", element.getNodeName());
    const DOMNamedNodeMap& attributes = *element.getAttributes();
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        // Only the value is escaped. The mode is switched back before the closing quote, which
        // would otherwise come out as an entity.
        Write(u" ", attributes.item(i)->getNodeName(), u"=\"", XMLFormatter::AttrEscapes,
              attributes.item(i)->getNodeValue(), XMLFormatter::NoEscapes, u"\"");
    }
    if (!element.hasChildNodes())
        return Write(u"/>");
    Write(u">");
    PrintChildren(element, u"");
    Write(u"</", element.getNodeName(), u">");
}

void PrintEntity(const DOMEntity& entity)
{
    Write(u"<!ENTITY ", entity.getNodeName());
    WriteId(u"PUBLIC ", entity.getPublicId());
    WriteId(u"SYSTEM ", entity.getSystemId());
    WriteId(u"NDATA ", entity.getNotationName());
    Write(u">\n");
}

void PrintDocumentType(const DOMDocumentType& type)
{
    Write(u"<!DOCTYPE ", type.getNodeName());
    WriteId(u" PUBLIC ", type.getPublicId());
    // The keyword SYSTEM appears only without a public identifier. With both, the result is PUBLIC
    // "p" "s".
    WriteId(HasText(type.getPublicId()) ? u" " : u" SYSTEM ", type.getSystemId());
    if (HasText(type.getInternalSubset()))
        Write(u"[", type.getInternalSubset(), u"]");
    Write(u">");
}

void Print(const DOMNode& node)
{
    // Elements and documents, among others, have a null value, which the formatter must not be
    // given.
    const XMLCh* value = node.getNodeValue() ? node.getNodeValue() : u"";
    switch (node.getNodeType()) {
    case DOMNode::ELEMENT_NODE:
        return PrintElement(node);
    case DOMNode::TEXT_NODE:
        // The text "a<b" comes out as "a&lt;b". CDATA, comments and processing instructions below
        // stay as they are, since XML knows no escapes there.
        return Write(XMLFormatter::CharEscapes, value);
    case DOMNode::CDATA_SECTION_NODE:
        return Write(u"<![CDATA[", value, u"]]>");
    case DOMNode::ENTITY_REFERENCE_NODE:
        return Write(u"&", node.getNodeName(), u";");
    case DOMNode::ENTITY_NODE:
        return PrintEntity(static_cast<const DOMEntity&>(node));
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
        return Write(u"<?", node.getNodeName(), HasText(value) ? u" " : u"", value, u"?>");
    case DOMNode::COMMENT_NODE:
        return Write(u"<!--", value, u"-->");
    case DOMNode::DOCUMENT_NODE:
        return PrintChildren(node, u"\n");
    case DOMNode::DOCUMENT_TYPE_NODE:
        return PrintDocumentType(static_cast<const DOMDocumentType&>(node));
    default:
        debugError("Unrecognized node type = " + std::to_string(node.getNodeType()));
    }
}

} // namespace

void DOMPrintFormatTarget::writeChars(const XMLByte* bytes, XMLSize_t count, XMLFormatter*)
{
    std::fwrite(bytes, 1, count, stdout);
}

// The formatter keeps a pointer to m_target, so m_target has to be declared before it and
// destroyed after it.
PrinterScope::PrinterScope() : m_formatter(u"UTF-8", &m_target, XMLFormatter::NoEscapes, XMLFormatter::UnRep_CharRef)
{
    gFormatter = &m_formatter;
}

PrinterScope::~PrinterScope()
{
    gFormatter = nullptr;
}

std::ostream& operator<<(std::ostream& stream, DOMNode* node)
{
    if (gFormatter && node)
        Print(*node);
    return stream.flush();
}

} // namespace QVKSignLibInternal
