#include "host/MenuComparator.h"

#include <cstring>

namespace vora {

namespace {

const char* NameOf(const MainMenuItem& entry)
{
    return entry.first ? entry.first->nameUtf8 : nullptr;
}

} // namespace

MenuComparator::MenuComparator(const std::string& locale)
{
    // Names are UTF-8, while a bare "de_DE" may stand for another encoding.
    for (const std::string& name : {locale + ".UTF-8", locale}) {
        if (const locale_t found = newlocale(LC_COLLATE_MASK, name.c_str(), nullptr)) {
            m_locale.reset(found, freelocale);
            return;
        }
    }
}

bool MenuComparator::operator()(const Service* a, const Service* b) const
{
    const MainMenuItem& entryA = a->menuEntries.front();
    const MainMenuItem& entryB = b->menuEntries.front();
    if (entryA.name != entryB.name)
        return entryA.name < entryB.name;

    const char* nameA = NameOf(entryA);
    const char* nameB = NameOf(entryB);
    if (!nameA || !nameB)
        return !nameA && nameB;
    return (m_locale ? strcoll_l(nameA, nameB, m_locale.get()) : std::strcoll(nameA, nameB)) < 0;
}

} // namespace vora
