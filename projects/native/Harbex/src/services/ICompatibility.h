#pragma once

#include "core/IService.h"

namespace vora::services::harbex {

// Tells the one extension that predates events when the user goes online or offline.
class ICompatibility : public core::IService {
public:
    static inline IKZString* const ID = "vora.services.harbex.ICompatibility"_kz;

    // Autoreleased.
    static ICompatibility* Service();
};

} // namespace vora::services::harbex
