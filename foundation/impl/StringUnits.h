#pragma once

#include "base/KZException.h"

namespace kzfoundation::impl {

// The units of any string in one piece: its own where it has them, else a copy, which for a short string
// lies on the stack.
class StringUnits {
public:
    explicit StringUnits(const data::IKZString* string)
    {
        const auto length = static_cast<size_t>(base::KZNullPtr::CheckNotNull(string)->Length());
        const char16_t* units = string->Characters();
        if (!units) {
            if (length > std::size(m_short))
                m_long = std::make_unique<char16_t[]>(length);
            char16_t* copy = m_long ? m_long.get() : m_short;
            string->GetChars(copy);
            units = copy;
        }
        m_view = {units, length};
    }
    StringUnits(const StringUnits&) = delete;
    StringUnits& operator=(const StringUnits&) = delete;

    std::u16string_view operator*() const { return m_view; }
    const std::u16string_view* operator->() const { return &m_view; }

private:
    std::u16string_view m_view;
    std::unique_ptr<char16_t[]> m_long;
    char16_t m_short[64];
};

} // namespace kzfoundation::impl
