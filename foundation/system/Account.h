#pragma once

#include <string>

namespace kzfoundation::system {

// The real user's entry in the password database. What it does not name is empty.
struct Account {
    std::string name;
    std::string home;
};

Account CurrentAccount();

} // namespace kzfoundation::system
