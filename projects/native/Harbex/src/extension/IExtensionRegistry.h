#pragma once

#include "core/IService.h"
#include "extension/IExtension.h"

namespace vora::extension {

class ExtensionRegistryException : public kzfoundation::base::KZExceptionKind<ExtensionRegistryException> {
public:
    using KZExceptionKind::KZExceptionKind;
};

class IExtensionRegistryListener : public IKZType {
public:
    virtual void OnExtensionAdded(IExtension* extension) = 0;
    virtual void OnExtensionRemoved(IExtension* extension) = 0;
};

class IExtensionRegistryVisitor : public IKZType {
public:
    virtual void Visit(IExtension* extension) = 0;
};

// Every extension that suits the host, by id. Activation fills it from the lookup folders. Main thread only.
class IExtensionRegistry : public IService {
public:
    static inline IKZString* const ID = "vora.extension.IExtensionRegistry"_kz;

    // Null stands for the default folders.
    static KZRef<IExtensionRegistry> ExtensionRegistry(IKZList* lookupFolders);
    // The system's folder of extensions, then the user's.
    static IKZList* GetDefaultExtensionLookupPaths();

    // Both tell the listeners, and throw ExtensionRegistryException for an id that is taken or unknown.
    virtual void AddExtension(IExtension* extension) = 0;
    virtual void RemoveExtension(IKZString* id) = 0;

    // Null for an unknown id.
    virtual IExtension* GetExtension(IKZString* id) = 0;
    // The extensions of the known ones among the ids, or all extensions for null.
    virtual IKZList* GetExtensions(IKZCollection* ids) = 0;
    virtual void Accept(IExtensionRegistryVisitor* visitor) = 0;

    virtual void AddListener(IExtensionRegistryListener* listener) = 0;
    virtual void RemoveListener(IExtensionRegistryListener* listener) = 0;
};

} // namespace vora::extension
