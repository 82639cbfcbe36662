#pragma once

#include "Harbex.h"
#include "core/IService.h"

#include <string>

namespace vora::services::extensioncalls {

// Turns the request XML of an extension into a command, runs it, and appends the answer XML to the response.
class IExtensionCallCommandFactory : public core::IService {
public:
    static inline IKZString* const ID = "vora.services.extensioncalls.IExtensionCallCommandFactory"_kz;

    static KZRef<IExtensionCallCommandFactory> Create();

    // Drops the first two arguments, the protocol version and the caller's id, without looking at them.
    virtual HarbexErrorCode HandleCall(const std::string& callerId, IKZString* request, IKZMutableString* response) = 0;
    // For requests without those two.
    virtual HarbexErrorCode HandleRawCall(const std::string& callerId, IKZString* request,
                                          IKZMutableString* response) = 0;
};

} // namespace vora::services::extensioncalls
