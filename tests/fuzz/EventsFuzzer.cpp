#include "Fuzzer.h"

#include "Ring.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

// An input is a ring as another process may have left it: the two positions of its header, and then its data, of
// which the rest is zero. The reader must read it without reading past it, and hand over only whole events, in the
// order of their numbers.
using namespace launcher;

namespace {

// Small, so that records that run round its end are common.
constexpr size_t kDataSize = 64 << 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const int file = [] {
        const int descriptor = memfd_create("fuzzed-ring", MFD_CLOEXEC);
        fuzz::Require(ftruncate(descriptor, ring::kHeaderSize + kDataSize) == 0, "the ring is made");
        return descriptor;
    }();
    if (size < 16)
        return 0;
    const ring::Mapping writer(file, true, kDataSize);
    std::memset(writer.Header(), 0, ring::kHeaderSize);
    const ring::Hello identity{ring::kMagic, ring::kVersion};
    std::memcpy(writer.Header(), &identity, sizeof identity);
    uint64_t positions[2];
    std::memcpy(positions, bytes, sizeof positions);
    writer.SetHead(positions[0]);
    writer.SetTail(positions[1]);
    const size_t data = std::min(size - 16, kDataSize);
    std::memcpy(writer.At(0), bytes + 16, data);
    std::memset(writer.At(data), 0, kDataSize - data);

    const ring::Mapping mapping(file, false, kDataSize);
    ring::Reader reader(mapping, 0);
    uint64_t read = 0;
    for (;;) {
        const uint64_t before = reader.Position();
        const ring::Reader::Step step = reader.Next();
        fuzz::Require(reader.Position() >= before || step.kind == ring::Reader::Step::kBroken,
                      "the reader only moves on");
        if (step.kind != ring::Reader::Step::kEvent)
            break;
        size_t length = 0;
        for (const std::string& field : step.message)
            length += field.size() + 1;
        fuzz::Require(length <= kLargestMessage, "no event is larger than the largest");
        fuzz::Require(reader.Position() <= mapping.Head(), "nothing is read past the end");
        read += ring::RecordSize(length);
        fuzz::Require(read <= kDataSize, "no more is read than the ring holds");
    }
    return 0;
}
