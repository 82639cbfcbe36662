#pragma once

#include "HarbexHost.h"
#include "core/IService.h"
#include "host/IGetSystemPathStrategy.h"

namespace vora::services::host {

// The keys by which extensions ask for well-known paths.
inline IKZString* const COMMON_FILES_PATH = "HarbexCommonFilesPath"_kz;
inline IKZString* const MY_DOCUMENTS_PATH = "HarbexMyDocumentsPath"_kz;
inline IKZString* const USER_DATA_PATH = "HarbexUserDataPath"_kz;
inline IKZString* const APPLICATION_PATH = "HarbexApplicationPath"_kz;
inline IKZString* const HOST_APPLICATION_PATH = "HarbexHostApplicationPath"_kz;

// Who the host is and where things live. Nothing here changes while the library is set up.
class IEnvironment : public IService {
public:
    static inline IKZString* const ID = "vora::services::environment::IHostEnvironment"_kz;
    static KZRef<IEnvironment> Create(const HarbexHostData* hostData);

    virtual int GetHostDataVersion() = 0;
    virtual IKZString* GetAppName() = 0;
    // The same as the name.
    virtual IKZString* GetAppId() = 0;
    virtual IKZString* GetAppVersion() = 0;
    virtual IKZString* GetLocale() = 0;
    virtual IKZString* GetUserInterfaceLocale() = 0;
    virtual IKZString* GetLibraryVersion() = 0;
    // Empty when the host has no player of its own.
    virtual IKZString* GetYoleVersion() = 0;
    virtual IKZString* GetRuntimeVersion() = 0;
    // Throws KZIllegalArgument for what is not a utility::SystemPathID.
    virtual IKZString* GetSystemPath(unsigned id) = 0;
    virtual IKZString* GetSystemDirectory() = 0;
    virtual IKZString* GetUserDirectory() = 0;
    // Null unless the host named a folder.
    virtual IKZString* GetHtmlEngineLocation() = 0;
};

} // namespace vora::services::host
