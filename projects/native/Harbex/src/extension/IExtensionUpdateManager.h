#pragma once

#include "core/IService.h"

namespace vora::extension {

// Has the service manager look for newer extensions when an event asks for it and a check is due.
class IExtensionUpdateManager : public IService {
public:
    static inline IKZString* const ID = "vora.extension.IExtensionUpdateManager"_kz;

    static IExtensionUpdateManager* ExtensionUpdateManager();
};

} // namespace vora::extension
