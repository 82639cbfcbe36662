#include "extension/IExtensionManifestFactory.h"

#include "core/ResourceUtility.h"
#include "extension/Elements.h"
#include "extension/ManifestReader.h"
#include "host/IEnvironment.h"

namespace vora::extension {

namespace {

IExtensionManifest* ReadDocument(IServiceContext* context, IKZString* path, xml::IXPathEvaluator* document)
{
    xml::IXPathNode* root = document->Evaluate("/ExtensionManifest"_kz)->GetFirstNode();
    IKZString* version = AttributeOf(root, "Version"_kz);
    const ManifestFormat* format = ManifestFormat::Find(version);
    if (!format)
        KZIllegalArgument::Throw("Unsupported Manifest version '%@' in '%@'", ToUTF8(version), path);
    return ReadManifest(context, path, root, *format);
}

IExtensionManifest* Invalid(IServiceContext* context, IKZString* path)
{
    IKZString* locale = context->GetService<services::host::IEnvironment>()->GetUserInterfaceLocale();
    return IExtensionManifest::InvalidExtensionManifest(path, locale);
}

} // namespace

IExtensionManifest* IExtensionManifestFactory::ExtensionManifestFromFile(IServiceContext* context,
                                                                         IKZString* manifestPath)
{
    try {
        if (IKZFile::Exists(manifestPath)) {
            const auto content =
                harbex::util::ResourceUtility::CopyData(IKZFile::ReadAll(manifestPath, kMaxManifestSize));
            return ExtensionManifestFromContent(context, manifestPath, content.get());
        }
    } catch (const KZException& error) {
        LogError("An error occurred while trying to access the extensions manifest '%@': %@", manifestPath,
                 error.GetMessage());
    } catch (...) {
        LogError("An error occurred while trying to access the extensions manifest at %@: General error", manifestPath);
    }
    return Invalid(context, manifestPath);
}

IExtensionManifest* IExtensionManifestFactory::ExtensionManifestFromContent(IServiceContext* context,
                                                                            IKZString* manifestPath,
                                                                            const char* content)
{
    try {
        xml::IXPathEvaluator* document = xml::IXPathEvaluator::Evaluator(content);
        if (document->IsValid())
            return ReadDocument(context, manifestPath, document);
    } catch (const KZIllegalArgument& error) {
        LogError("An illegal argument occurred while creating the ExtensionManifest: %@", error.GetMessage());
    } catch (...) {
        LogError("An unknown error occurred while creating the ExtensionManifest");
    }
    return Invalid(context, manifestPath);
}

} // namespace vora::extension
