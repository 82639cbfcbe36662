#pragma once

#include "core/Foundation.h"

namespace vora {
struct Service;
}

namespace vora::commands {

// One extension as other extensions see it. Every call reads the record afresh, so it must not outlive the record.
class IExtensionResult : public IKZType {
public:
    // Autoreleased.
    static IExtensionResult* Create(const Service* record);

    virtual IKZString* GetId() const = 0;
    virtual IKZString* GetName() const = 0;
    virtual IKZString* GetMainPath() const = 0;
    virtual IKZString* GetBasePath() const = 0;
    virtual IKZString* GetWindowType() const = 0;

    // Null where the extension declares no such size.
    virtual IKZNumber* GetWidth() const = 0;
    virtual IKZNumber* GetHeight() const = 0;
    virtual IKZNumber* GetMinWidth() const = 0;
    virtual IKZNumber* GetMinHeight() const = 0;
    virtual IKZNumber* GetMaxWidth() const = 0;
    virtual IKZNumber* GetMaxHeight() const = 0;

    virtual IKZString* GetDefaultExtensionData() const = 0;
    virtual IKZString* GetSpecialExtensionData() const = 0;
    // IExtension::IRuntime objects, or null.
    virtual IKZList* GetRequiredRuntimeList() const = 0;
    virtual IKZBool* IsAutoVisible() const = 0;
    virtual IKZBool* IsPluginExtension() const = 0;
};

} // namespace vora::commands
