#pragma once

#include "panels/Quib.h"

#include <memory>
#include <optional>
#include <vector>

// All that an event carries.
struct Opaque_QUIBDictionary {
    std::optional<bool> isVisible;
};

namespace panels {

// The handlers of one palette, or of the workspace.
class EventTarget {
public:
    void Install(void* userData, QUIBHostEventHandler handler, std::vector<uint32_t> events);
    bool Remove(void* userData, QUIBHostEventHandler handler);
    void RemoveAll() { m_handlers.clear(); }

    // A handler may remove any handler, which is then not called, or end the target itself.
    void Send(uint32_t event, Opaque_QUIBDictionary dictionary = {}) const;

private:
    struct Handler {
        void* userData;
        QUIBHostEventHandler function;
        std::vector<uint32_t> events;
    };

    std::vector<std::shared_ptr<const Handler>> m_handlers;
};

} // namespace panels
