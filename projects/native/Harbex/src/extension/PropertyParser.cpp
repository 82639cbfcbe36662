#include "extension/PropertyParser.h"

#include <cstdlib>

namespace vora::services::harbex {

namespace {

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

bool IsSeparator(char16_t unit)
{
    return unit == u' ' || unit == u':' || unit == u'=';
}

} // namespace

IKZMap* PropertyParser::ParseFile(IKZChannel* channel)
{
    IKZMutableMap* properties = IKZMutableMap::Create();
    PropertyParser parser(IKZTextReader::Create(channel));
    while (parser.NextLine()) {
        AutoReleasePoolScope pool;
        parser.ReadEntry();
        if (parser.m_key)
            properties->Add(parser.m_key, parser.m_value ? parser.m_value->TakeString() : nullptr);
    }
    return properties;
}

// At the end of the file the line is left empty.
bool PropertyParser::NextLine()
{
    m_position = 0;
    return m_reader->ReadLine(m_line);
}

void PropertyParser::ReadEntry()
{
    m_state = State::LineStart;
    m_key = m_value = nullptr;
    while (m_position < m_line->Length() && m_state != State::Comment)
        Process(m_line->CharAt(m_position));
}

// A state that hands over leaves the position where it is, so the next state sees the same unit.
void PropertyParser::Process(char16_t unit)
{
    switch (m_state) {
    case State::LineStart:
        if (IsBlank(unit))
            ++m_position;
        else
            m_state = unit == u'#' || unit == u'!' ? State::Comment : State::Key;
        break;
    case State::Key:
        ProcessKey(unit);
        break;
    case State::Separator:
        if (IsSeparator(unit))
            ++m_position;
        else
            m_state = State::ValueStart;
        break;
    case State::ValueStart:
    case State::Value:
        ProcessValue(unit);
        break;
    case State::Comment:
        break;
    }
}

// A separator ends the key even when it is escaped.
void PropertyParser::ProcessKey(char16_t unit)
{
    if (!m_key)
        m_key = IKZMutableString::Create();
    if (unit == u'\\' && ContinueLine(State::LineStart))
        return;
    if (unit == u'\\')
        unit = ReadEscape();
    if (IsSeparator(unit)) {
        m_state = State::Separator;
    } else {
        m_key->AppendChar(unit);
        ++m_position;
    }
}

void PropertyParser::ProcessValue(char16_t unit)
{
    if (!m_value)
        m_value = IKZMutableString::Create();
    if (unit == u'\\' && ContinueLine(State::ValueStart))
        return;
    if (m_state == State::Value || !IsBlank(unit)) {
        m_value->AppendChar(unit == u'\\' ? ReadEscape() : unit);
        m_state = State::Value;
    }
    ++m_position;
}

// Goes on to the next line when the backslash at the position ends this one.
bool PropertyParser::ContinueLine(State next)
{
    if (m_position + 1 < m_line->Length())
        return false;
    NextLine();
    m_state = next;
    return true;
}

// Leaves the position on the escape's last unit.
char16_t PropertyParser::ReadEscape()
{
    switch (const char16_t unit = m_line->CharAt(++m_position)) {
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'u':
        return ReadUnicodeEscape();
    default:
        return unit;
    }
}

char16_t PropertyParser::ReadUnicodeEscape()
{
    char digits[5]{};
    for (int index = 0; index < 4; ++index)
        digits[index] = static_cast<char>(m_line->CharAt(++m_position));
    return static_cast<char16_t>(std::strtol(digits, nullptr, 16));
}

} // namespace vora::services::harbex
