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
    static constexpr std::array kIconTypes{IconTypeNormal, IconTypeDisabled, IconTypeRollOver, IconTypeDarkNormal,
                                           IconTypeDarkRollOver};

    // The default data is meant for every host, the special data for the running one.
    enum ExtensionDataType : int { DefaultExtensionData, SpecialExtensionData };

    class ISize : public IKZType {
    public:
        static ISize* Size(IKZNumber* height, IKZNumber* width);

        virtual IKZNumber* GetHeight() const = 0;
        virtual IKZNumber* GetWidth() const = 0;
    };

    class IRuntime : public IKZType {
    public:
        static IRuntime* Runtime(IKZString* name, IVersionRange* range);

        virtual IKZString* GetName() const = 0;
        virtual IVersionRange* GetVersionRange() const = 0;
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
        std::array<KZRef<IKZString>, kIconTypes.size()> iconPaths;
        KZRef<IKZString> defaultExtensionData;
        KZRef<IKZString> specialExtensionData;
        KZRef<IKZList> requiredRuntimeList;
    };

    static IExtension* Extension(Fields fields);

    // The properties file for the locale, else the one for all locales, else null.
    static IKZString* GetPropertiesPath(IKZString* basePath, IKZString* locale);

    virtual IKZString* GetBasePath() const = 0;
    virtual IKZString* GetExtensionBundleId() const = 0;
    virtual IVersion* GetExtensionBundleVersion() const = 0;
    virtual IKZString* GetId() const = 0;
    virtual IVersion* GetVersion() const = 0;
    virtual IKZString* GetMainPath() const = 0;
    virtual IKZString* GetScriptPath() const = 0;
    virtual IKZString* GetScriptEngineId() const = 0;
    virtual IKZBool* GetAutoVisible() const = 0;
    // A list of event types.
    virtual IKZList* GetStartOnEvents() const = 0;
    virtual IKZString* GetType() const = 0;
    virtual IKZString* GetMenu() const = 0;
    virtual IKZString* GetMenuPlacement() const = 0;
    virtual ISize* GetSize() const = 0;
    virtual ISize* GetMaxSize() const = 0;
    virtual ISize* GetMinSize() const = 0;
    virtual IKZString* GetIconPath(IconType type) const = 0;
    // The XML text of the ExtensionData element.
    virtual IKZString* GetExtensionData(ExtensionDataType type) const = 0;
    virtual void Accept(IExtensionRegistryVisitor* visitor) = 0;
    // A list of IRuntime.
    virtual IKZList* GetRequiredRuntimeList() const = 0;
};

} // namespace vora::extension
