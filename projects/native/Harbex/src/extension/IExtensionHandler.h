#pragma once

#include "core/IService.h"

namespace vora::harbex::application {

// Makes the Service record and the menu item of each extension in the registry, and tells the host of the
// extensions that the registry gains or loses afterwards.
class IExtensionHandler : public IService {
public:
    static inline IKZString* const ID = "vora::harbex::application::IExtensionHandler"_kz;

    static IExtensionHandler* ExtensionHandler();
};

} // namespace vora::harbex::application
