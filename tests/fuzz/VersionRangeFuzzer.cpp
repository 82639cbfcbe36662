/*
 * Parses arbitrary text as a version range, and requires that its description parses to the same
 * description again.
 */
#include "Fuzzer.h"

#include "extension/IVersion.h"

using namespace vora;
using extension::IVersionRange;

int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const AutoReleasePoolScope pool;
    IKZString* description = nullptr;
    try {
        description = IVersionRange::VersionRange(IKZString::Create(fuzz::TextOf(bytes, size)))->Description();
    } catch (const KZIllegalArgument&) {
        return 0;
    }
    // Outside the try, so a description that the parser refuses is a finding too.
    fuzz::Require(IVersionRange::VersionRange(description)->Description()->Equals(description),
                  "a range is read as it was described");
    return 0;
}
