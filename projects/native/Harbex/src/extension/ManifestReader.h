#pragma once

#include "core/IService.h"
#include "extension/IExtensionManifest.h"
#include "extension/ManifestFormat.h"
#include "xml/IXPathEvaluator.h"

namespace vora::extension {

// Reads the extensions that suit the running host from a manifest's root element. An extension that is incomplete
// is left out; a fault in the manifest as a whole throws.
IExtensionManifest* ReadManifest(IServiceContext* context, IKZString* manifestPath, xml::IXPathNode* root,
                                 const ManifestFormat& format);

} // namespace vora::extension
