#include "InvokeXml.h"

#include <QXmlStreamReader>

namespace yole {

namespace {

// Each Read function starts on an element's start tag and ends on its end tag.
class ValueReader {
public:
    ValueReader(QJSEngine& engine, const QString& xml) : m_engine(engine), m_xml(xml), m_reader(xml)
    {
        m_reader.setNamespaceProcessing(false);
    }

    std::optional<QJSValue> ReadDocument()
    {
        const QJSValue value = m_reader.readNextStartElement() ? ReadValue() : QJSValue();
        while (!m_reader.atEnd())
            m_reader.readNext();
        return m_reader.hasError() ? std::nullopt : std::optional(value);
    }

private:
    QJSValue ReadValue()
    {
        const QString name = m_reader.name().toString();
        if (name == "invoke")
            return ReadRequest();
        if (name == "object" || name == "array")
            return ReadProperties(name == "array" ? m_engine.newArray() : m_engine.newObject());
        const QString text = ReadText();
        if (name == "string")
            return text;
        if (name == "number")
            return text.toDouble();
        if (name == "true" || name == "false")
            return name == "true";
        return name == "null" ? QJSValue::NullValue : QJSValue::UndefinedValue;
    }

    QJSValue ReadRequest()
    {
        QJSValue request = m_engine.newObject();
        QJSValue arguments = m_engine.newArray();
        request.setProperty("name", m_reader.attributes().value("name").toString());
        request.setProperty("arguments", arguments);
        quint32 count = 0;
        while (m_reader.readNextStartElement()) {
            while (m_reader.readNextStartElement())
                arguments.setProperty(count++, ReadValue());
        }
        return request;
    }

    QJSValue ReadProperties(QJSValue container)
    {
        while (m_reader.readNextStartElement()) {
            const QString id = m_reader.attributes().value("id").toString();
            container.setProperty(id, ReadProperty());
        }
        return container;
    }

    // A property holds one typed value, or else bare text.
    QJSValue ReadProperty()
    {
        std::optional<QJSValue> value;
        const QString text = ReadContent([&] { value = ReadValue(); });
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
