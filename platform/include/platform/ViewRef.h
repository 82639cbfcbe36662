#pragma once

#include "platform/Geometry.h"

#include <memory>

namespace platform {

// A view of the toolkit (a QWidget), whoever made it: one of ours, a player's stage or a host's palette.
using ViewHandle = void*;

// Refers to a view without owning it. When there is none, or it has gone, every operation does nothing.
class ViewRef {
public:
    ViewRef() = default;
    explicit ViewRef(ViewHandle view);

    Size GetSize() const;
    void SetSize(Size size) const;

    // Shows the view at the top left of `parent`. Whoever made the view still has to delete it.
    void AddTo(const ViewRef& parent) const;
    void RemoveFromParent() const;

    // Makes it the view that gets the keys while its window is active.
    void Focus() const;

    bool IsWindowActive() const;
    void ActivateWindow() const;
    // The outer size of the window or dock around the view.
    Size GetWindowSize() const;

    ViewHandle Handle() const;

private:
    struct Target;
    std::shared_ptr<const Target> m_target;
};

} // namespace platform
