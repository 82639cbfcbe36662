#include "extension/ManifestFilters.h"

#include <unordered_map>
#include <unordered_set>

namespace vora::extension {

namespace {

using Manifests = std::vector<IExtensionManifest*>;

Manifests RemoveInvalidManifests(IKZList* manifests)
{
    Manifests valid;
    for (IExtensionManifest* manifest : Each<IExtensionManifest>(manifests)) {
        if (manifest->IsValid())
            valid.push_back(manifest);
        else
            LogDebug("Removed ExtensionManifest at %@ because it is invalid", manifest->GetExtensionManifestPath());
    }
    return valid;
}

bool IsNewer(const IExtensionManifest* manifest, const IExtensionManifest* other)
{
    const IVersion* version = manifest->GetExtensionBundleVersion();
    if (version->Equals(other->GetExtensionBundleVersion()))
        return manifest->GetModDate()->IsAfter(other->GetModDate());
    return version->IsGreaterThan(other->GetExtensionBundleVersion());
}

IExtensionManifest* ChooseNewer(IExtensionManifest* kept, IExtensionManifest* rival)
{
    const bool replace = IsNewer(rival, kept);
    LogInfo(replace ? "Found a newer version for ExtensionManifest '%@' (replacing version '%@' with '%@')."
                    : "A newer/equal version for ExtensionManifest '%@' already exists, ignoring second "
                      "ExtensionManifest (got '%@'; ignoring '%@').",
            kept->GetExtensionBundleId(), kept->GetExtensionBundleVersion(), rival->GetExtensionBundleVersion());
    if (replace)
        std::swap(kept, rival);
    LogDebug("Added ExtensionManifest from '%@' to out list", rival->GetExtensionManifestPath());
    LogDebug("Keeping ExtensionManifest from '%@'", kept->GetExtensionManifestPath());
    return kept;
}

void ApplyNewerVersionRule(Manifests& manifests)
{
    std::unordered_map<std::string, IExtensionManifest*> newest;
    for (IExtensionManifest* manifest : manifests) {
        IExtensionManifest*& kept = newest[ToUTF8(manifest->GetExtensionBundleId())];
        kept = kept ? ChooseNewer(kept, manifest) : manifest;
    }
    std::erase_if(manifests, [&](IExtensionManifest* manifest) {
        return newest[ToUTF8(manifest->GetExtensionBundleId())] != manifest;
    });
}

// The ids that come before a duplicate stay taken, although their manifest is removed.
bool ClaimIds(const IExtensionManifest* manifest, std::unordered_set<std::string>& taken)
{
    for (IExtension* extension : Each<IExtension>(manifest->GetExtensions())) {
        if (!taken.insert(ToUTF8(extension->GetId())).second) {
            LogInfo("Found duplicate extension with id '%s'", extension->GetId());
            LogInfo("ExtensionManifest will be removed");
            return false;
        }
    }
    return true;
}

void RemoveDuplicateExtensions(Manifests& manifests)
{
    std::unordered_set<std::string> taken;
    std::erase_if(manifests, [&](IExtensionManifest* manifest) { return !ClaimIds(manifest, taken); });
}

} // namespace

Manifests FilterManifests(IKZList* manifests)
{
    Manifests kept = RemoveInvalidManifests(manifests);
    ApplyNewerVersionRule(kept);
    RemoveDuplicateExtensions(kept);
    return kept;
}

} // namespace vora::extension
