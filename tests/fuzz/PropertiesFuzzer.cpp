#include "Fuzzer.h"

#include "extension/PropertyParser.h"
#include "support/TrickleChannel.h"

using namespace vora;

int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const AutoReleasePoolScope pool;
    try {
        services::harbex::PropertyParser::ParseFile(
            MakeRef<test::TrickleChannel>(std::string(fuzz::TextOf(bytes, size))));
    } catch (const KZOutOfRange&) {
        // A Unicode escape that the end of its line cuts short.
    }
    return 0;
}
