#pragma once

#include <clocale>

namespace kzfoundation::base {

// Puts the calling thread into the "C" locale for as long as it lives. Other threads of the host notice nothing.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace kzfoundation::base
