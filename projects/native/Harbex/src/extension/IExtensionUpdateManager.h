#pragma once

#include "core/IService.h"

namespace vora::extension {

// Has the service manager look for newer extensions when an event asks for it and a check is due.
class IExtensionUpdateManager : public services::core::IService {
public:
    static IKZString* const ID;

    static IExtensionUpdateManager* ExtensionUpdateManager();
};

} // namespace vora::extension
