#pragma once

#include "data/IKZString.h"

namespace kzfoundation::util::JSON {

// Compact text of a list or a map that holds strings, numbers, booleans, IKZNull and more lists and maps.
data::IKZString* Write(const IKZType* root);

// The first value in the text, with mutable lists and maps. Throws KZIllegalArgument for what is not JSON
// or is nested too deeply, and KZEndOfFile for text that ends early.
IKZType* Read(data::IKZString* text);

} // namespace kzfoundation::util::JSON
