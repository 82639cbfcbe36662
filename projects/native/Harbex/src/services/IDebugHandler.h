#pragma once

#include "core/IService.h"

namespace vora::services::debug {

// Lets a development tool run extensions that are not installed, between a StartDebug and a StopDebug event.
class IDebugHandler : public core::IService {
public:
    static IKZString* const ID;

    // Autoreleased.
    static IDebugHandler* Service();
};

} // namespace vora::services::debug
