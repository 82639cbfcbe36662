/*
 * Deserializes arbitrary bytes from a file in memory, and puts what could be read through a
 * description and a second round trip.
 */
#include "Fuzzer.h"

#include "base/IKZAutoReleasePool.h"
#include "base/KZException.h"
#include "io/IKZSerializer.h"

#include <sys/mman.h>

using namespace kzfoundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const base::AutoReleasePoolScope pool;
    const base::KZRef file = io::IKZFileChannel::CreateRef(memfd_create("input", MFD_CLOEXEC), false);
    file->WriteFully(bytes, size);
    file->Seek(0, io::IKZFileChannel::kFromStart);

    io::IKZSerializer* serializer = io::IKZSerializer::Create(file, file);
    IKZType* value = nullptr;
    try {
        value = serializer->Deserialize();
    } catch (const base::IKZException&) {
        return 0;
    }

    // Whatever was read can be described, written and read again without an exception.
    value->Description();
    // Reading and writing share this one file, hence the seeks. It is not truncated, so the tail
    // of a longer input stays behind the new value.
    file->Seek(0, io::IKZFileChannel::kFromStart);
    serializer->Serialize(value);
    file->Seek(0, io::IKZFileChannel::kFromStart);
    serializer->Deserialize();
    return 0;
}
