#pragma once

#include "HarbexErrors.h"
#include "core/IService.h"
#include "event/Event.h"
#include "host/Service.h"

#include <set>

namespace vora::stagemanager {

// One player that runs the stage-manager movie, and in it any number of player extensions. Extensions that are being
// debugged have a stage manager of their own.
class IStageManager : public IKZType {
public:
    // Throws HarbexException when there is no movie or no player for it.
    static KZRef<IStageManager> Create(IServiceContext* context, IKZString* id, IKZBool* debug);

    // Checks the extension's package, queues it and tells the movie, which takes the queue when it likes.
    virtual HarbexErrorCode LoadExtension(IKZString* extensionId, IKZString* parameters) = 0;
    virtual std::set<Service*> TakeLoadingQueue() = 0;
    virtual HarbexErrorCode UnloadExtension(IKZString* extensionId) = 0;

    // The answer lasts until the next call on any stage manager.
    virtual HarbexErrorCode CallExternalInterface(IKZString* request, const char** answer) = 0;
    virtual void DispatchEvent(const event::Event* event) = 0;

    // True for a debug stage manager with nothing left to run.
    virtual bool IsDisposable() = 0;
    // Gives the player back now. A request that is still inside the movie holds the stage manager for longer, perhaps
    // until after the services have stopped.
    virtual void Dispose() = 0;
    virtual IKZString* GetId() = 0;
    virtual void SetExtensionLoaded(IKZString* extensionId, bool loaded) = 0;
    // Whether the extension is loaded or waiting here.
    virtual bool ContainsExtension(IKZString* extensionId) = 0;
    // Whether this is the right kind of stage manager for the record, which may be null.
    virtual bool IsCompatible(const Service* service) = 0;
};

} // namespace vora::stagemanager
