/*
 * Feeds arbitrary text to the JSON reader, and requires that a string it reads comes back equal
 * after being written and read again.
 */
#include "Fuzzer.h"

#include "base/IKZAutoReleasePool.h"
#include "data/IKZList.h"
#include "util/JSON.h"

using namespace kzfoundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const base::AutoReleasePoolScope pool;
    try {
        IKZType* value = util::JSON::Read(data::IKZString::Create(fuzz::TextOf(bytes, size)));
        // The list makes the written text an array even when the value is a bare string.
        data::IKZString* written = util::JSON::Write(data::IKZList::Create({value}));
        auto* again = KZDynamicCast<data::IKZList>(util::JSON::Read(written));
        const bool isString = KZInstanceOf<data::IKZString>(value);
        fuzz::Require(!isString || value->Equals(again->Get(0)), "a string is read as it was written");
    } catch (const base::IKZException&) {
        // The documented answer to bad input.
    }
    return 0;
}
