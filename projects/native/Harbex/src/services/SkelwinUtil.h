#pragma once

#include "core/Foundation.h"
#include "platform/Bundle.h"

#include <memory>

namespace vora::services::skelwin {

// The functions of the usage-reporting framework, which is loaded for as long as this lives.
struct SkelwinFramework {
    using Session = void*;

    platform::Bundle bundle;
    int (*Initialize)(const char* productFamily, bool enable, const char* folder);
    int (*StartSession)(Session* session, const char* productFamily, const char* product, const char* version, void*,
                        void*);
    int (*CloseSession)(Session* session);
    int (*NewDataGroup)(Session session, const char* category, const char* subcategory, const char* name,
                        int32_t* group, void*, int32_t);
    int (*AddToGroup)(Session session, int32_t group, const char* key, const char* value);
    int (*LogEvent)(Session session, const char* category, const char* subcategory, const char* name, void*, void*);
};

class SkelwinUtil {
public:
    // Where the host application keeps the framework; empty when it has none.
    static std::string GetSkelwinLibPath();

    // The first entry of that name at or below `folder`, depth first, or null. Links are not followed into folders.
    static IKZString* FindLibrary(IKZString* folder, IKZString* name);

    // Null unless the framework loads and has all its functions.
    static std::unique_ptr<SkelwinFramework> LoadLibAndFunctions(const std::string& path);
};

} // namespace vora::services::skelwin
