#pragma once

#include "platform/Descriptor.h"

#include <string>
#include <sys/types.h>

// The names of links are Unix sockets in a folder that only the user can enter. Failures answer no descriptor.
namespace platform::link {

Descriptor Listen(const std::string& name);
// Waits for `peer` and turns every other process away. Shutting the listener down ends the wait.
Descriptor Accept(const Descriptor& listener, pid_t peer);
// Never waits, and fails unless it is `peer` that listens.
Descriptor Connect(const std::string& name, pid_t peer);
void RemoveName(const std::string& name);

} // namespace platform::link
