#pragma once

#include <cstddef>

// The C library's number conversions, with "." as the decimal point whatever locale the host has chosen.
namespace kzfoundation::base {

int KZSnprintf(char* buffer, size_t size, const char* format, ...);
double KZStrtod(const char* text, char** end);

} // namespace kzfoundation::base
