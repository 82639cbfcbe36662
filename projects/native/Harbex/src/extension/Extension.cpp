#include "extension/IExtension.h"

#include "core/Paths.h"
#include "extension/IExtensionRegistry.h"

namespace vora::extension {

namespace {

class Size final : public IExtension::ISize {
public:
    Size(IKZNumber* height, IKZNumber* width)
        : m_height(KZNullPtr::CheckNotNull(height)), m_width(KZNullPtr::CheckNotNull(width))
    {
        if (height->IntValue() < 0)
            KZIllegalArgument::Throw("height is %d must be >= 0", height->IntValue());
        if (width->IntValue() < 0)
            KZIllegalArgument::Throw("width is %d must be >= 0", width->IntValue());
    }

    IKZNumber* GetHeight() const override { return m_height; }
    IKZNumber* GetWidth() const override { return m_width; }

private:
    KZRef<IKZNumber> m_height;
    KZRef<IKZNumber> m_width;
};

class Runtime final : public IExtension::IRuntime {
public:
    Runtime(IKZString* name, IVersionRange* range) : m_name(name), m_range(range) {}

    IKZString* GetName() const override { return m_name; }
    IVersionRange* GetVersionRange() const override { return m_range; }

private:
    KZRef<IKZString> m_name;
    KZRef<IVersionRange> m_range;
};

class Extension final : public IExtension {
public:
    explicit Extension(Fields fields) : m_fields(std::move(fields))
    {
        if (!m_fields.basePath || !m_fields.extensionBundleId || !m_fields.extensionBundleVersion || !m_fields.id ||
            !m_fields.mainPath || !m_fields.type)
            KZNullPtr::Throw();
        if (!m_fields.scriptEngineId)
            m_fields.scriptEngineId = m_fields.id->Concat("_Engine_Id"_kz);
        if (!m_fields.startOn)
            m_fields.startOn = IKZList::EmptyList();
    }

    IKZString* GetBasePath() const override { return m_fields.basePath; }
    IKZString* GetExtensionBundleId() const override { return m_fields.extensionBundleId; }
    IVersion* GetExtensionBundleVersion() const override { return m_fields.extensionBundleVersion; }
    IKZString* GetId() const override { return m_fields.id; }
    IVersion* GetVersion() const override { return m_fields.version; }
    IKZString* GetMainPath() const override { return m_fields.mainPath; }
    IKZString* GetScriptPath() const override { return m_fields.scriptPath; }
    IKZString* GetScriptEngineId() const override { return m_fields.scriptEngineId; }
    IKZBool* GetAutoVisible() const override { return m_fields.autoVisible; }
    IKZList* GetStartOnEvents() const override { return m_fields.startOn; }
    IKZString* GetType() const override { return m_fields.type; }
    IKZString* GetMenu() const override { return m_fields.menu; }
    IKZString* GetMenuPlacement() const override { return m_fields.menuPlacement; }
    ISize* GetSize() const override { return m_fields.size; }
    ISize* GetMaxSize() const override { return m_fields.maxSize; }
    ISize* GetMinSize() const override { return m_fields.minSize; }
    IKZList* GetRequiredRuntimeList() const override { return m_fields.requiredRuntimeList; }

    IKZString* GetIconPath(IconType type) const override
    {
        if (type < IconTypeNormal || type > IconTypeDarkRollOver)
            KZIllegalArgument::Throw("Unrecognized icon type");
        return m_fields.iconPaths[type];
    }

    IKZString* GetExtensionData(ExtensionDataType type) const override
    {
        if (type != DefaultExtensionData && type != SpecialExtensionData)
            KZIllegalArgument::Throw("Unknow ExtensionDataType: %d", type);
        return type == DefaultExtensionData ? m_fields.defaultExtensionData : m_fields.specialExtensionData;
    }

    void Accept(IExtensionRegistryVisitor* visitor) override { visitor->Visit(this); }

private:
    Fields m_fields;
};

} // namespace

IExtension::ISize* IExtension::ISize::Size(IKZNumber* height, IKZNumber* width)
{
    return MakeAutoReleased<extension::Size>(height, width);
}

IExtension::IRuntime* IExtension::IRuntime::Runtime(IKZString* name, IVersionRange* range)
{
    return MakeAutoReleased<extension::Runtime>(name, range);
}

IExtension* IExtension::Extension(Fields fields)
{
    return MakeAutoReleased<extension::Extension>(std::move(fields));
}

IKZString* IExtension::GetPropertiesPath(IKZString* basePath, IKZString* locale)
{
    IKZString* localeFolder = IKZFile::Join(basePath, "locale"_kz);
    // The host's locale names one folder inside "locale", whatever text it holds.
    const std::string name = ToFileName(ToUTF8(KZNullPtr::CheckNotNull(locale)));
    IKZString* ownFolder =
        name == "." || name == ".." ? localeFolder : IKZFile::Join(localeFolder, IKZString::Create(name));
    for (IKZString* folder : {ownFolder, localeFolder}) {
        IKZString* path = IKZFile::Join(folder, "messages.properties"_kz);
        if (IKZFile::Exists(path))
            return path;
    }
    return nullptr;
}

} // namespace vora::extension
