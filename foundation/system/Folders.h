#pragma once

#include <string>

// The two folders that everything is kept under. HARBEX_ROOT=dir moves them to dir/Library and dir/home.
namespace kzfoundation::system {

// "/Library", which belongs to the administrator.
std::string LibraryFolder();

// The user's folder in the password database; "/var/empty" when it names none.
std::string HomeFolder();

} // namespace kzfoundation::system
