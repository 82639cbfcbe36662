#pragma once

#include "core/IService.h"

namespace vora::services::debug {

// Lets a development tool run extensions that are not installed, between a StartDebug and a StopDebug event.
class IDebugHandler : public core::IService {
public:
    static inline IKZString* const ID = "vora::services::debug::IDebugHandler"_kz;

    // Autoreleased.
    static IDebugHandler* Service();
};

} // namespace vora::services::debug
