#include "host/Service.h"

namespace vora {

Service::~Service()
{
    const HarbexExtensionData& data = extensionData;
    for (const HarbexExtensionGeometry* geometry : {data.defaultGeometry, data.minSize, data.maxSize})
        delete geometry;
    for (const char* text : {data.mainUTF8Path, data.iconPathNormal, data.iconPathRollOver, data.iconPathDisable,
                             data.iconPathDarkNormal, data.iconPathDarkRollOver, data.extensionName, data.extensionId})
        delete[] text;
}

} // namespace vora
