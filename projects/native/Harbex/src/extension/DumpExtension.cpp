#include "extension/DumpExtension.h"

namespace vora::extension {

namespace {

void DumpIdentity(const IExtension* extension)
{
    LogDebug("-> BasePath                    : %@", extension->GetBasePath());
    LogDebug("-> ExtensionBundleId           : %@", extension->GetExtensionBundleId());
    LogDebug("-> ExtensionBundleVersion      : %@", extension->GetExtensionBundleVersion());
    LogDebug("-> ID                          : %@", extension->GetId());
    LogDebug("-> Version                     : %@", extension->GetVersion());
    LogDebug("-> MainPath                    : %@", extension->GetMainPath());
    LogDebug("-> ScriptPath                  : %@", extension->GetScriptPath());
    LogDebug("-> ScriptEngineId              : %@", extension->GetScriptEngineId());
}

void DumpLifecycle(const IExtension* extension)
{
    LogDebug("-> AutoVisible                 : %@", extension->GetAutoVisible());
    LogDebug("-> StartOn -> Event            : %d", extension->GetStartOnEvents()->Count());
    for (IKZType* event : Each(extension->GetStartOnEvents()))
        LogDebug("\t-> Event                     : %@", event);
}

void DumpSize(const char* name, const IExtension::ISize* size)
{
    LogDebug("-> %s", name);
    if (!size)
        return;
    LogDebug("   -> Height                   : %@", size->GetHeight());
    LogDebug("   -> Width                    : %@", size->GetWidth());
}

void DumpUserInterface(const IExtension* extension)
{
    LogDebug("-> Type                        : %@", extension->GetType());
    LogDebug("-> Menu                        : %@", extension->GetMenu());
    LogDebug("-> MenuPlacement               : %@", extension->GetMenuPlacement());
    DumpSize("Size", extension->GetSize());
    DumpSize("MaxSize", extension->GetMaxSize());
    DumpSize("MinSize", extension->GetMinSize());
    LogDebug("-> IconPath");
    LogDebug("   -> IconPath -> Normal       : %@", extension->GetIconPath(IExtension::IconTypeNormal));
    LogDebug("   -> IconPath -> Disbaled     : %@", extension->GetIconPath(IExtension::IconTypeDisabled));
    LogDebug("   -> IconPath -> RollOver     : %@", extension->GetIconPath(IExtension::IconTypeRollOver));
    LogDebug("   -> IconPath -> DarkNormal   : %@", extension->GetIconPath(IExtension::IconTypeDarkNormal));
    LogDebug("   -> IconPath -> DarkRollOver : %@", extension->GetIconPath(IExtension::IconTypeDarkRollOver));
}

void DumpRuntimes(const IKZList* runtimes)
{
    LogDebug("-> RequiredRuntimeList            : %d", runtimes->Count());
    for (IExtension::IRuntime* runtime : Each<IExtension::IRuntime>(runtimes)) {
        LogDebug("   -> RequiredRuntime -> Name     : %@", runtime->GetName());
        LogDebug("   -> RequiredRuntime -> Version  : %@", runtime->GetVersionRange());
    }
}

} // namespace

void DumpExtension(const IExtension* extension)
{
    DumpIdentity(extension);
    DumpLifecycle(extension);
    DumpUserInterface(extension);
    LogDebug("-> DefaultExtensionData        : %@", extension->GetExtensionData(IExtension::DefaultExtensionData));
    LogDebug("-> SpecialExtensionData        : %@", extension->GetExtensionData(IExtension::SpecialExtensionData));
    if (const IKZList* runtimes = extension->GetRequiredRuntimeList())
        DumpRuntimes(runtimes);
}

} // namespace vora::extension
