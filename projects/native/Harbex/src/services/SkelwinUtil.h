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
    // The most folders that a search opens: more than an application holds, and far less than a system prefix.
    static constexpr int kMostFolders = 256;

    // Where the host application keeps the framework; empty when it has none.
    static std::string GetSkelwinLibPath();
    // The same for the application whose executable is at that path. A failed search is logged as one error.
    static std::string FindFramework(IKZString* executable);

    // The first entry of that name at or below `folder`, depth first, or null. Links are not followed into folders.
    // A folder that cannot be read, or more than kMostFolders of them, ends the search with the foundation's error.
    static IKZString* FindLibrary(IKZString* folder, IKZString* name);

    // Null unless the framework loads and has all its functions.
    static std::unique_ptr<SkelwinFramework> LoadLibAndFunctions(const std::string& path);
};

} // namespace vora::services::skelwin
