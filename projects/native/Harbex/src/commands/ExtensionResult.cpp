#include "commands/IExtensionResult.h"

#include "host/Service.h"

namespace vora::commands {
namespace {

using Geometry = HarbexExtensionGeometry;

IKZNumber* Measure(const Geometry* geometry, int64_t Geometry::*side)
{
    return geometry ? IKZNumber::Create(static_cast<int32_t>(geometry->*side)) : nullptr;
}

class Extension final : public IExtensionResult {
public:
    explicit Extension(const Service& record) : m_record(record), m_data(record.extensionData) {}

    IKZString* GetId() const override { return IKZString::Create(m_record.id); }
    IKZString* GetName() const override { return IKZString::Create(m_record.name); }
    IKZString* GetMainPath() const override { return IKZString::Create(m_data.mainUTF8Path); }
    IKZString* GetBasePath() const override { return IKZString::Create(m_record.basePath); }
    IKZString* GetWindowType() const override { return IKZString::Create(m_record.windowTypeName); }

    IKZNumber* GetWidth() const override { return Measure(m_data.defaultGeometry, &Geometry::width); }
    IKZNumber* GetHeight() const override { return Measure(m_data.defaultGeometry, &Geometry::height); }
    IKZNumber* GetMinWidth() const override { return Measure(m_data.minSize, &Geometry::width); }
    IKZNumber* GetMinHeight() const override { return Measure(m_data.minSize, &Geometry::height); }
    IKZNumber* GetMaxWidth() const override { return Measure(m_data.maxSize, &Geometry::width); }
    IKZNumber* GetMaxHeight() const override { return Measure(m_data.maxSize, &Geometry::height); }

    IKZString* GetDefaultExtensionData() const override { return IKZString::Create(m_record.defaultExtensionData); }
    IKZString* GetSpecialExtensionData() const override { return IKZString::Create(m_record.specialExtensionData); }
    IKZList* GetRequiredRuntimeList() const override { return m_record.requiredRuntimeList; }
    IKZBool* IsAutoVisible() const override { return IKZBool::Create(m_data.showWindowOnCreate == 1); }
    IKZBool* IsPluginExtension() const override { return IKZBool::Create(m_record.pluginExtension); }

private:
    const Service& m_record;
    const HarbexExtensionData& m_data;
};

} // namespace

IExtensionResult* IExtensionResult::Create(const Service* record)
{
    return MakeAutoReleased<Extension>(*KZNullPtr::CheckNotNull(record));
}

} // namespace vora::commands
