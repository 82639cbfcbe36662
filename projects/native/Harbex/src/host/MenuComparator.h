#pragma once

#include "host/Service.h"

#include <clocale>
#include <memory>
#include <string>

namespace vora {

// Orders records as the host's main menu shows them: by position, and within one by name, as a reader of the given
// locale expects. Missing names come first. The process's own locale is never changed.
class MenuComparator {
public:
    explicit MenuComparator(const std::string& locale);

    // Both records must have a menu entry.
    bool operator()(const Service* a, const Service* b) const;

private:
    // Null where the locale is not installed; the process's collation serves then.
    std::shared_ptr<std::remove_pointer_t<locale_t>> m_locale;
};

} // namespace vora
