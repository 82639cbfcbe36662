#include "Fuzzer.h"

#include "extension/DumpExtension.h"
#include "extension/IExtensionManifestSerializer.h"
#include "extension/ManifestFilters.h"
#include "support/TrickleChannel.h"

using namespace vora;
using namespace vora::extension;

// A cache is either refused or can be used and written again without an exception.
int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const AutoReleasePoolScope pool;
    IKZLog::GetLog()->SetLevel(IKZLog::kOff);
    const auto file = MakeRef<test::TrickleChannel>(std::string(fuzz::TextOf(bytes, size)));
    // The host that the seeds were written for.
    IExtensionManifestSerializer* serializer =
        IExtensionManifestSerializer::Serializer(IKZMap::Create({"Host_Name"_kz, "FuzzHost"_kz}));
    IKZList* manifests = nullptr;
    try {
        manifests = serializer->Deserialize(file);
    } catch (const KZException&) {
        return 0;
    }
    if (!manifests)
        return 0;
    for (const IExtensionManifest* manifest : FilterManifests(manifests)) {
        for (const IExtension* found : Each<IExtension>(manifest->GetExtensions()))
            DumpExtension(found);
    }
    serializer->Serialize(manifests, file);
    return 0;
}
