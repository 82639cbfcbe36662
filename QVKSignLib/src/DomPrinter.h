#pragma once

#include "Xml.h"

#include <iosfwd>
#include <xercesc/framework/XMLFormatter.hpp>

// Shows a document on the standard output, for whoever debugs signing.
namespace QVKSignLibInternal {

class DOMPrintFormatTarget final : public xercesc::XMLFormatTarget {
public:
    void writeChars(const XMLByte* bytes, XMLSize_t count, xercesc::XMLFormatter*) override;
};

// Makes the printer usable for as long as it lives.
class PrinterScope {
public:
    PrinterScope();
    ~PrinterScope();
    PrinterScope(const PrinterScope&) = delete;
    PrinterScope& operator=(const PrinterScope&) = delete;

private:
    DOMPrintFormatTarget m_target;
    xercesc::XMLFormatter m_formatter;
};

// `stream` is only flushed. Outside a PrinterScope nothing is printed.
std::ostream& operator<<(std::ostream& stream, DOMNode* node);

} // namespace QVKSignLibInternal
