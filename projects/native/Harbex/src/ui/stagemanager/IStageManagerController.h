#pragma once

#include "HarbexErrors.h"
#include "core/IService.h"
#include "host/Service.h"

#include <set>

namespace vora::internal {

// The way to player extensions: it owns the stage managers and picks the one for each extension. An HTML extension
// has none, so whatever is asked for one answers HarbexErrorCode_internalError.
class IStageManagerController : public IService {
public:
    static inline IKZString* const ID = "vora.internal.IStageManagerController"_kz;

    // Without the player framework this is a dummy that refuses everything.
    static KZRef<IStageManagerController> Create();

    virtual HarbexErrorCode LoadExtension(IKZString* extensionId, IKZString* parameters) = 0;
    virtual HarbexErrorCode UnloadExtension(IKZString* extensionId) = 0;

    // A call out of a movie, and one into the movie that runs an extension. Each answer lasts until the next such call.
    virtual HarbexErrorCode HandleExternalInterfaceCall(IKZString* request, const char** answer) = 0;
    virtual HarbexErrorCode CallExternalInterface(IKZString* extensionId, IKZString* request, const char** answer) = 0;

    // Takes the records that wait in a stage manager. Throws KZNullPtr when there is none of that id.
    virtual std::set<Service*> CheckLoadingQueue(IKZString* stageManagerId) = 0;
    // The id of the newest stage manager; null before the first.
    virtual IKZString* GetPendingStageManagerId() = 0;
    virtual bool HasStageManager(IKZString* stageManagerId) = 0;
    virtual IKZString* CreateStageManagerId() = 0;
};

} // namespace vora::internal
