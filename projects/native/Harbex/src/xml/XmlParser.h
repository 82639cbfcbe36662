#pragma once

#include "base/FreeWith.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <string_view>

// The library shares libxml2 with its host, so it neither changes nor relies on libxml2's global settings.
namespace vora::xml {

using kzfoundation::base::Owned;
using Document = Owned<xmlDoc, xmlFreeDoc>;

enum class Errors { Log, Ignore };

// Takes the calling thread's libxml2 errors for as long as it lives, then gives the host back its handlers and its
// last error.
class XPathErrorHandler {
public:
    explicit XPathErrorHandler(Errors errors = Errors::Log);
    ~XPathErrorHandler();
    XPathErrorHandler(const XPathErrorHandler&) = delete;
    XPathErrorHandler& operator=(const XPathErrorHandler&) = delete;

    void Report(std::string_view message);

private:
    static void OnError(void* self, xmlError* error);
    static void OnMessage(void* self, const char* format, ...);

    int m_linesLeft;
    xmlGenericErrorFunc m_hostGeneric;
    void* m_hostGenericContext;
    xmlStructuredErrorFunc m_hostStructured;
    void* m_hostStructuredContext;
    xmlError m_hostLastError;
};

// Parses untrusted UTF-8 text without reading any file. Null when it is not well-formed or could cost too much.
Document ParseDocument(const char* text, Errors errors);

} // namespace vora::xml
