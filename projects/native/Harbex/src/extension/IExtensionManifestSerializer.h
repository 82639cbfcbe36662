#pragma once

#include "core/Foundation.h"

namespace vora::extension {

// Writes and reads the manifest cache, a list of IExtensionManifest. Every problem with it is an exception.
class IExtensionManifestSerializer : public IKZType {
public:
    // What the manifests yield depends on the host as well: `host` says which one, in a map of texts that is written
    // into the cache and must be found there again.
    static IExtensionManifestSerializer* Serializer(IKZMap* host);

    // Creates the folders that lead to the file.
    virtual void SerializeToFile(IKZList* manifests, IKZString* path) = 0;
    // Null when the cache was written for another host.
    virtual IKZList* DeserializeFromFile(IKZString* path) = 0;

    // Both close the channel.
    virtual void Serialize(IKZList* manifests, IKZChannel* channel) = 0;
    virtual IKZList* Deserialize(IKZChannel* channel) = 0;
};

} // namespace vora::extension
