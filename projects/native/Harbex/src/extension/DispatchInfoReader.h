#pragma once

#include "extension/DispatchInfo.h"
#include "extension/Elements.h"
#include "extension/ILocalizationService.h"

namespace vora::extension {

// Reads the DispatchInfo elements of one manifest and localises their values.
class DispatchInfoReader {
public:
    // The properties path is null for an extension that has no such file.
    DispatchInfoReader(const ManifestFormat& format, services::harbex::ILocalizationService* localization,
                       IKZString* propertiesPath)
        : m_format(format), m_localization(localization), m_propertiesPath(propertiesPath)
    {
    }

    // The element that names no host, refined by the one that names this host.
    DispatchInfo Read(const Elements& dispatchInfos, IKZString* hostName) const;

private:
    void ReadElement(const Elements& element, DispatchInfo& info, IKZString*& extensionData) const;
    void ReadResources(const Elements& resources, DispatchInfo& info) const;
    void ReadLifecycle(const Elements& lifecycle, DispatchInfo& info) const;
    void ReadUserInterface(const Elements& ui, DispatchInfo& info) const;
    void ReadExtent(const Elements& size, DispatchInfo::Extent& extent) const;

    void Refine(IKZString*& field, IKZString* value) const;
    IKZString* Localize(IKZString* value) const;
    IKZString* LocalizeExtensionData(IKZString* xmlText) const;

    const ManifestFormat& m_format;
    services::harbex::ILocalizationService* m_localization;
    IKZString* m_propertiesPath;
};

} // namespace vora::extension
