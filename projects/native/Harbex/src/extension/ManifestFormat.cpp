#include "extension/ManifestFormat.h"

namespace vora::extension {

const ManifestFormat* ManifestFormat::Find(IKZString* version)
{
    static constexpr std::span kIcons = IExtension::kIconTypes;
    static const std::array kWindowTypes{"Panel"_kz, "ModalDialog"_kz, "Modeless"_kz, "Tooltip"_kz, "Custom"_kz};
    static const ManifestFormat kFormats[] = {
        {"2.0"_kz, "ZbnPath"_kz, "ZBNPath", kIcons.first(3), kWindowTypes},
        {"3.0"_kz, "ZbnPath"_kz, "ZBNPath", kIcons, kWindowTypes},
        {"4.0"_kz, "MainPath"_kz, "MainPath", kIcons, std::span(kWindowTypes).first(3)},
    };
    for (const ManifestFormat& format : kFormats) {
        if (format.version->Equals(version))
            return &format;
    }
    return nullptr;
}

IKZString* GetIconTypeName(IExtension::IconType type)
{
    static const std::array kNames{"Normal"_kz, "Disabled"_kz, "RollOver"_kz, "DarkNormal"_kz, "DarkRollOver"_kz};
    return kNames[type];
}

} // namespace vora::extension
