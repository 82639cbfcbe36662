#include "base/CLocale.h"

#include "base/CLocaleScope.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace kzfoundation::base {

namespace {

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

CLocaleScope::CLocaleScope() : m_previous(uselocale(CLocale())) {}

int KZSnprintf(char* buffer, size_t size, const char* format, ...)
{
    const CLocaleScope locale;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

double KZStrtod(const char* text, char** end)
{
    return strtod_l(text, end, CLocale());
}

} // namespace kzfoundation::base
