#pragma once

#include "extension/IVersion.h"

namespace vora::extension {

// Throws KZIllegalArgument unless the number has at most nine digits and no sign.
void EnsureVersionPartValid(int part);

// Neither recogniser allows white space. Both throw KZIllegalArgument.
class VersionParser {
public:
    static bool IsRange(IKZString* text);
    static IVersion* ParseVersion(IKZString* text);
    static IVersionRange* ParseVersionRange(IKZString* text);
};

} // namespace vora::extension
