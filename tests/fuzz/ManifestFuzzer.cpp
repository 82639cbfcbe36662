/*
 * Parses arbitrary text as the manifest of an extension in a prepared folder, then checks where
 * each main file lies and sends the manifest through the serializer and back.
 */
#include "Fuzzer.h"

#include "RunningHost.h"
#include "extension/IExtensionManifestFactory.h"
#include "extension/IExtensionManifestSerializer.h"
#include "support/TrickleChannel.h"

using namespace vora;
using namespace vora::extension;

namespace {

IKZString* PrepareFolder(const test::fs::path& folder)
{
    // The second value climbs out of where it starts: ./a/../../b comes to ../b.
    test::WriteFile(folder / "locale/messages.properties", "text=Text\npath=./a/../../b\nxml=<a/>\nbroken=<a>");
    test::WriteFile(folder / "vora/manifest.xml", "");
    return IKZString::Create((folder / "vora/manifest.xml").string());
}

} // namespace

// Any text gives a manifest, which the cache can hold and whose extensions stay inside their folder.
int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    test::TestHost& host = fuzz::RunningHost();
    const AutoReleasePoolScope pool;
    // Written for the first input only; the reference keeps the path alive beyond that input's
    // pool.
    static const KZRef<IKZString> s_path = PrepareFolder(host.root.Path() / "fuzzed");
    const std::string text(fuzz::TextOf(bytes, size));
    auto* manifest = IExtensionManifestFactory::ExtensionManifestFromContent(host.Context(), s_path, text.c_str());

    for (IExtension* found : Each<IExtension>(manifest->GetExtensions())) {
        // Normalised first, since /e/../x begins with /e as text, though it leads to /x.
        const test::fs::path main = test::fs::path(ToUTF8(found->GetMainPath())).lexically_normal();
        fuzz::Require(main.string().starts_with(ToUTF8(found->GetBasePath())), "the main file is in the folder");
    }
    const auto cache = MakeRef<test::TrickleChannel>();
    auto* serializer = IExtensionManifestSerializer::Serializer(IKZMap::Create({"Host_Name"_kz, "TestHost"_kz}));
    serializer->Serialize(IKZList::Create({manifest}), cache);
    fuzz::Require(serializer->Deserialize(cache)->Count() == 1, "the cache holds the manifest");
    return 0;
}
