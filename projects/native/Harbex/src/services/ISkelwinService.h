#pragma once

#include "core/IService.h"

namespace vora::services::skelwin {

// Reports usage through a framework that the host application ships. Without that framework, or before the user has
// opted in, nothing happens. Main thread only.
class ISkelwinService : public core::IService {
public:
    static inline IKZString* const ID = "vora.services.harbex.ISkelwinService"_kz;

    // Autoreleased.
    static ISkelwinService* Service();

    // This and AddToGroup answer what the framework does, and 0 while nothing is reported.
    virtual int LogEvent(const char* category, const char* subcategory, const char* name) = 0;
    // The id of the group, or -1.
    virtual int NewDataGroup(const char* category, const char* subcategory, const char* name) = 0;
    virtual int AddToGroup(int group, const char* key, const char* value) = 0;
};

} // namespace vora::services::skelwin
