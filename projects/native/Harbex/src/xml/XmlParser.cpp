#include "xml/XmlParser.h"

#include "core/Foundation.h"

#include <cstdarg>
#include <cstdio>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <mutex>
#include <string>
#include <utility>

namespace vora::xml {
namespace {

// A damaged document can have an error in every tag; the first ones say all there is to say.
constexpr int kMaxLoggedErrors = 10;
constexpr long kMaxEntityBytes = 1 << 20;
constexpr int kMaxAttributes = 256;

// `tag` runs from just after a "<" to the next one, which no attribute value may hold.
int CountAttributes(std::string_view tag)
{
    int count = 0;
    char openQuote = 0;
    for (const char character : tag) {
        if (openQuote) {
            if (character == openQuote)
                openQuote = 0;
        } else if (character == '"' || character == '\'') {
            openQuote = character;
            ++count;
        } else if (character == '>') {
            break;
        }
    }
    return count;
}

// libxml2 compares every attribute of an element with every other, the defaults of a DTD included, and has no hook
// that could stop it. Some kilobytes would keep it busy for minutes.
bool HasCostlyAttributes(std::string_view text)
{
    for (size_t start = text.find('<'); start != std::string_view::npos;) {
        const size_t next = text.find('<', ++start);
        const std::string_view tag = text.substr(start, next - start);
        if (tag.starts_with('!') ? tag.starts_with("!ATTLIST") : CountAttributes(tag) > kMaxAttributes)
            return true;
        start = next;
    }
    return false;
}

void Refuse(xmlParserCtxt* parser, const char* reason, const xmlChar* entity)
{
    if (std::exchange(parser->wellFormed, 0))
        LogError("XPATH Entity '%s' %s", reinterpret_cast<const char*>(entity), reason);
    parser->disableSAX = 1;
}

// Only entities that stand for text of their own are allowed, so what a reference expands to is known at once.
void DeclareEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                   xmlChar* content)
{
    auto* parser = static_cast<xmlParserCtxt*>(context);
    if (type == XML_INTERNAL_GENERAL_ENTITY && !xmlStrchr(content, '&') && !xmlStrchr(content, '<'))
        return xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
    Refuse(parser, "is not plain text", name);
    xmlStopParser(parser);
}

// References are expanded only when a value is read, so their cost has to be counted here.
xmlEntity* ResolveEntity(void* context, const xmlChar* name)
{
    auto* parser = static_cast<xmlParserCtxt*>(context);
    long& bytesLeft = *static_cast<long*>(parser->_private);
    xmlEntity* entity = xmlGetDocEntity(parser->myDoc, name);
    bytesLeft -= entity ? entity->length : 0;
    if (bytesLeft >= 0)
        return entity;
    Refuse(parser, "expands to too much text", name);
    return nullptr;
}

// A new parser takes over the host's defaults, which may ask for external files or drop white space.
void ApplyOwnSettings(xmlParserCtxt& parser)
{
    parser.options = 0;
    xmlSAXVersion(parser.sax, 2);
    parser.sax->externalSubset = nullptr;
    parser.sax->entityDecl = DeclareEntity;
    parser.sax->getEntity = ResolveEntity;
}

} // namespace

XPathErrorHandler::XPathErrorHandler(Errors errors) : m_linesLeft(errors == Errors::Log ? kMaxLoggedErrors : 0)
{
    static std::once_flag s_initialized;
    std::call_once(s_initialized, xmlInitParser);
    m_hostGeneric = std::exchange(xmlGenericError, OnMessage);
    m_hostGenericContext = std::exchange(xmlGenericErrorContext, this);
    m_hostStructured = std::exchange(xmlStructuredError, OnError);
    m_hostStructuredContext = std::exchange(xmlStructuredErrorContext, this);
    m_hostLastError = std::exchange(xmlLastError, {});
}

XPathErrorHandler::~XPathErrorHandler()
{
    xmlResetLastError();
    xmlLastError = m_hostLastError;
    xmlSetStructuredErrorFunc(m_hostStructuredContext, m_hostStructured);
    xmlSetGenericErrorFunc(m_hostGenericContext, m_hostGeneric);
}

void XPathErrorHandler::OnError(void* self, xmlError* error)
{
    const std::string place = error->line > 0 ? "line " + std::to_string(error->line) + ": " : "";
    static_cast<XPathErrorHandler*>(self)->Report(place + (error->message ? error->message : ""));
}

void XPathErrorHandler::OnMessage(void* self, const char* format, ...)
{
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    static_cast<XPathErrorHandler*>(self)->Report(message);
}

void XPathErrorHandler::Report(std::string_view message)
{
    if (m_linesLeft == 0)
        return;
    --m_linesLeft;
    LogError("XPATH %s", message.substr(0, message.find('\n')));
}

Document ParseDocument(const char* text, Errors errors)
{
    XPathErrorHandler handler(errors);
    if (HasCostlyAttributes(text)) {
        handler.Report("An element has too many attributes, or the DTD declares some");
        return nullptr;
    }
    Owned<xmlParserCtxt, xmlFreeParserCtxt> parser(xmlNewParserCtxt());
    if (!parser)
        kzfoundation::base::KZOutOfMemory::Throw();
    long entityBytesLeft = kMaxEntityBytes;
    parser->_private = &entityBytesLeft;
    ApplyOwnSettings(*parser);
    return Document(xmlCtxtReadDoc(parser.get(), reinterpret_cast<const xmlChar*>(text), nullptr, "UTF-8",
                                   XML_PARSE_COMPACT | XML_PARSE_NONET));
}

} // namespace vora::xml
