#pragma once

#include "core/IHarbex.h"

namespace vora::internal {

// Streams the local file that an app:// or file:// URL names to the host, and answers a HarbexUrl_ value. Before
// set-up `harbex` is null, and there is no host to stream to.
int RequestUrl(IHarbex* harbex, const char* url, void* streamRef);

} // namespace vora::internal
