#pragma once

#include "HarbexExtension.h"
#include "core/Foundation.h"
#include "host/MenuList.h"

#include <string>
#include <vector>

namespace vora {

// What is known of one extension that is registered with the host. Despite its name it is not an IService.
struct Service {
    Service() = default;
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    bool IsHtml() const { return extensionData.inPlayerType == HarbexExtensionPlayerType_Html; }
    HarbexExtensionGeometry* GetWindowGeometry() { return &windowGeometry; }

    bool isSigned = true;
    bool isMakerExtension = true;
    std::string id;
    std::string name;
    std::string extensionType;
    std::string windowTypeName;
    std::string basePath;
    // The destructor frees its texts, which come from ResourceUtility::GetUTF8StringCopy, and its geometries, which
    // come from new.
    HarbexExtensionData extensionData{};

    bool engineAllocated = false;
    bool playerActive = false; // A stage manager has handed the extension to its movie.
    bool scriptFileLoaded = false;
    bool includePathSet = false;
    bool loaded = false;
    bool hasFocus = false;
    bool debug = false;
    bool pluginExtension = false; // Declared by the host rather than by a manifest, and so never verified.

    std::string scriptPath;
    std::string engineId;
    std::string startupParams;
    std::string defaultExtensionData;
    std::string specialExtensionData;
    MenuList flyoutMenu;
    HarbexExtensionGeometry windowGeometry{};
    KZRef<IKZList> requiredRuntimeList; // Of IExtension::IRuntime; may be null.
    std::vector<MainMenuItem> menuEntries;
};

} // namespace vora
