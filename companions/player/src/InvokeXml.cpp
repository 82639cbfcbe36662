#include "InvokeXml.h"

#include "util/Nesting.h"

#include <QXmlStreamReader>

namespace yole {

namespace {

using kzfoundation::util::Nesting;

// Each Read function starts on an element's start tag and ends on its end tag. `nesting` counts the requests, objects
// and arrays around it; a value nested deeper makes the text as bad as one that is not well-formed.
class ValueReader {
public:
    ValueReader(QJSEngine& engine, const QString& xml) : m_engine(engine), m_xml(xml), m_reader(xml)
    {
        m_reader.setNamespaceProcessing(false);
    }

    std::optional<QJSValue> ReadDocument()
    {
        const QJSValue value = m_reader.readNextStartElement() ? ReadValue(Nesting()) : QJSValue();
        while (!m_reader.atEnd())
            m_reader.readNext();
        return m_reader.hasError() ? std::nullopt : std::optional(value);
    }

private:
    QJSValue ReadValue(Nesting nesting)
    {
        const QString name = m_reader.name().toString();
        if (name == "invoke" || name == "object" || name == "array") {
            const std::optional<Nesting> inner = nesting.InnerOrNothing();
            if (!inner) {
                m_reader.raiseError("Values nested too deeply");
                return {};
            }
            if (name == "invoke")
                return ReadRequest(*inner);
            return ReadProperties(name == "array" ? m_engine.newArray() : m_engine.newObject(), *inner);
        }
        const QString text = ReadText();
        if (name == "string")
            return text;
        if (name == "number")
            return text.toDouble();
        if (name == "true" || name == "false")
            return name == "true";
        return name == "null" ? QJSValue::NullValue : QJSValue::UndefinedValue;
    }

    QJSValue ReadRequest(Nesting nesting)
    {
        QJSValue request = m_engine.newObject();
        QJSValue arguments = m_engine.newArray();
        request.setProperty("name", m_reader.attributes().value("name").toString());
        request.setProperty("arguments", arguments);
        quint32 count = 0;
        while (m_reader.readNextStartElement()) {
            while (m_reader.readNextStartElement())
                arguments.setProperty(count++, ReadValue(nesting));
        }
        return request;
    }

    QJSValue ReadProperties(QJSValue container, Nesting nesting)
    {
        while (m_reader.readNextStartElement()) {
            const QString id = m_reader.attributes().value("id").toString();
            container.setProperty(id, ReadProperty(nesting));
        }
        return container;
    }

    // A property holds one typed value, or else bare text.
    QJSValue ReadProperty(Nesting nesting)
    {
        std::optional<QJSValue> value;
        const QString text = ReadContent([&] { value = ReadValue(nesting); });
        return value.value_or(text);
    }

    QString ReadText()
    {
        const qsizetype start = m_reader.characterOffset();
        bool hasMarkup = false;
        QString text = ReadContent([&] {
            hasMarkup = true;
            m_reader.skipCurrentElement();
        });
        if (!hasMarkup)
            return text;
        return m_xml.mid(start, m_xml.lastIndexOf("</", m_reader.characterOffset() - 1) - start);
    }

    // Answers the element's own text.
    QString ReadContent(const std::function<void()>& readChild)
    {
        QString text;
        while (!m_reader.atEnd() && m_reader.readNext() != QXmlStreamReader::EndElement) {
            if (m_reader.isStartElement())
                readChild();
            else if (m_reader.isCharacters())
                text += m_reader.text();
        }
        return text;
    }

    QJSEngine& m_engine;
    const QString& m_xml;
    QXmlStreamReader m_reader;
};

} // namespace

std::optional<QJSValue> ReadInvokeXml(QJSEngine& engine, const QString& xml)
{
    return ValueReader(engine, xml).ReadDocument();
}

} // namespace yole
