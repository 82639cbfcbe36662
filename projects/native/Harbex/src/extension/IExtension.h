#pragma once

#include "extension/IVersion.h"

#include <array>

namespace vora::extension {

class IExtensionRegistryVisitor;

// One extension as its manifest declares it for the running host. It never changes, and its paths are absolute.
class IExtension : public IKZType {
public:
    enum IconType : int {
        IconTypeNormal,
        IconTypeDisabled,
        IconTypeRollOver,
        IconTypeDarkNormal,
        IconTypeDarkRollOver
    };
    static constexpr int kIconTypeCount = 5;

    // The default data is meant for every host, the special data for the running one.
    enum ExtensionDataType : int { DefaultExtensionData, SpecialExtensionData };

    class ISize : public IKZType {
    public:
        static ISize* Size(IKZNumber* height, IKZNumber* width);

        virtual IKZNumber* GetHeight() = 0;
        virtual IKZNumber* GetWidth() = 0;
    };

    class IRuntime : public IKZType {
    public:
        static IRuntime* Runtime(IKZString* name, IVersionRange* range);

        virtual IKZString* GetName() = 0;
        virtual IVersionRange* GetVersionRange() = 0;
    };

    // The base path, the bundle's id and version, the id, the main path and the type are required. The script
    // engine id and the start-on events have defaults. Every other field may be null, and its getter then is too.
    struct Fields {
        KZRef<IKZString> basePath;
        KZRef<IKZString> extensionBundleId;
        KZRef<IVersion> extensionBundleVersion;
        KZRef<IKZString> id;
        KZRef<IVersion> version;
        KZRef<IKZString> mainPath;
        KZRef<IKZString> scriptPath;
        KZRef<IKZString> scriptEngineId;
        KZRef<IKZBool> autoVisible;
        KZRef<IKZList> startOn;
        KZRef<IKZString> type;
        KZRef<IKZString> menu;
        KZRef<IKZString> menuPlacement;
        KZRef<ISize> size;
        KZRef<ISize> maxSize;
        KZRef<ISize> minSize;
        std::array<KZRef<IKZString>, kIconTypeCount> iconPaths;
        KZRef<IKZString> defaultExtensionData;
        KZRef<IKZString> specialExtensionData;
        KZRef<IKZList> requiredRuntimeList;
    };

    static IExtension* Extension(Fields fields);

    // The properties file for the locale, else the one for all locales, else null.
    static IKZString* GetPropertiesPath(IKZString* basePath, IKZString* locale);

    virtual IKZString* GetBasePath() = 0;
    virtual IKZString* GetExtensionBundleId() = 0;
    virtual IVersion* GetExtensionBundleVersion() = 0;
    virtual IKZString* GetId() = 0;
    virtual IVersion* GetVersion() = 0;
    virtual IKZString* GetMainPath() = 0;
    virtual IKZString* GetScriptPath() = 0;
    virtual IKZString* GetScriptEngineId() = 0;
    virtual IKZBool* GetAutoVisible() = 0;
    // A list of event types.
    virtual IKZList* GetStartOnEvents() = 0;
    virtual IKZString* GetType() = 0;
    virtual IKZString* GetMenu() = 0;
    virtual IKZString* GetMenuPlacement() = 0;
    virtual ISize* GetSize() = 0;
    virtual ISize* GetMaxSize() = 0;
    virtual ISize* GetMinSize() = 0;
    virtual IKZString* GetIconPath(IconType type) = 0;
    // The XML text of the ExtensionData element.
    virtual IKZString* GetExtensionData(ExtensionDataType type) = 0;
    virtual void Accept(IExtensionRegistryVisitor* visitor) = 0;
    // A list of IRuntime.
    virtual IKZList* GetRequiredRuntimeList() = 0;
};

} // namespace vora::extension
