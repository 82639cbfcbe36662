#pragma once

#include "extension/IExtension.h"

namespace vora::extension {

// Logs every field of the record at the level DEBUG.
void DumpExtension(const IExtension* extension);

} // namespace vora::extension
