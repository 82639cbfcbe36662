#pragma once

#include "core/Foundation.h"

namespace vora::extension {

// Writes and reads the manifest cache, a list of IExtensionManifest. Every problem with it is an exception.
class ExtensionManifestSerializer {
public:
    // Creates the folders that lead to the file.
    static void SerializeToFile(IKZList* manifests, IKZString* path);
    static IKZList* DeserializeFromFile(IKZString* path);

    // Both close the channel.
    static void Serialize(IKZList* manifests, IKZChannel* channel);
    static IKZList* Deserialize(IKZChannel* channel);
};

} // namespace vora::extension
