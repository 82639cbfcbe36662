#pragma once

#include "HarbexHost.h"
#include "core/IService.h"

struct Opaque_YOLEStream;

namespace vora::services::ui {

// The door to the user-interface work that a host may leave to the library. Work that the host did not hand over,
// through its capabilities, is refused with HarbexErrorCode_internalError. Main thread only.
class IUIService : public core::IService {
public:
    static inline IKZString* const ID = "vora::services::ui::IUIService"_kz;

    // Asks the host for its capabilities, once. `hostData` may be null.
    static KZRef<IUIService> Create(const HarbexHostData* hostData);

    virtual HarbexErrorCode LoadHtmlExtension(const HarbexExtensionData& extension) = 0;
    virtual HarbexErrorCode UnloadHtmlExtension(const char* extensionId) = 0;

    // A null id means the host's main menu, which the host always builds itself.
    virtual HarbexErrorCode SetMenu(const char* extensionId, const char* menuPosition, HarbexMenuItem* menu) = 0;
    virtual HarbexErrorCode UpdateMenuItem(const char* extensionId, const char* label, bool enabled, bool checked) = 0;

    virtual HarbexErrorCode AllocatePlayer(Opaque_YOLEPlayer** player, PlayerOptions options) = 0;
    virtual HarbexErrorCode DisposePlayer(Opaque_YOLEPlayer* player) = 0;
    virtual HarbexErrorCode StreamWrite(Opaque_YOLEStream* stream, const void* bytes, unsigned long count) = 0;
    virtual HarbexErrorCode CloseStream(Opaque_YOLEStream* stream, bool success) = 0;

    // Whether a player extension can have a window of that type.
    virtual bool IsWindowTypeSupported(HarbexWindowType type) const = 0;
};

} // namespace vora::services::ui
