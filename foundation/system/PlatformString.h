#pragma once

#include <string>
#include <utility>

namespace kzfoundation::system {

// Text as the platform's own interfaces take it: a value of UTF-16 units that needs no pool.
class PlatformString {
public:
    explicit PlatformString(std::u16string units) : m_units(std::move(units)) {}

    const std::u16string& Units() const { return m_units; }

private:
    std::u16string m_units;
};

} // namespace kzfoundation::system
