#pragma once

#include "core/Foundation.h"

namespace vora::job {

// Long-running work that an extension has announced, so that the host can warn before it quits.
class IJob : public IKZType {
public:
    // Autoreleased. Only the last two texts may be null.
    static IJob* Job(IKZString* owner, IKZString* id, IKZString* title, IKZString* text4, IKZString* text5);

    virtual IKZString* GetOwner() const = 0;
    virtual IKZString* GetId() const = 0;
    virtual IKZString* GetTitle() const = 0;
    virtual IKZString* GetText4() const = 0;
    virtual IKZString* GetText5() const = 0;
};

} // namespace vora::job
