#pragma once

#include "core/Foundation.h"

namespace vora::services::harbex {

// Reads a properties file: lines of a key, separators and a value, with comments, escapes and continuation lines.
class PropertyParser {
public:
    // Keys to values. A key that nothing follows maps to null, and of two equal keys the first wins.
    static IKZMap* ParseFile(IKZChannel* channel);

private:
    enum class State { LineStart, Comment, Key, Separator, ValueStart, Value };

    explicit PropertyParser(IKZTextReader* reader) : m_reader(reader) {}

    bool NextLine();
    void ReadEntry();
    void Process(char16_t unit);
    void ProcessKey(char16_t unit);
    void ProcessValue(char16_t unit);
    bool ContinueLine(State next);
    char16_t ReadEscape();
    char16_t ReadUnicodeEscape();

    IKZTextReader* m_reader;
    IKZMutableString* m_line = IKZMutableString::Create();
    int m_position = 0;
    State m_state = State::LineStart;
    // Each is null until the entry has reached it.
    IKZMutableString* m_key = nullptr;
    IKZMutableString* m_value = nullptr;
};

} // namespace vora::services::harbex
