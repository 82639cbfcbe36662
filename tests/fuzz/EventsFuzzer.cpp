#include "Fuzzer.h"

#include "Ring.h"

#include <cstring>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>

// An input is a ring as another process may have left it: the two positions of its header and the time since which
// the reader hears events, eight bytes each, and then its data, of which the rest is zero. The reader must come to an
// end, and hand over only whole events that lie between the beginning and the end, each exactly as its record holds
// it, in the order of their numbers, and missing none, since nobody writes the ring meanwhile.
using namespace launcher;

namespace {

// Small, so that records that run round its end are common.
constexpr size_t kDataSize = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static const int file = [] {
        const int descriptor = memfd_create("fuzzed-ring", MFD_CLOEXEC);
        fuzz::Require(ftruncate(descriptor, ring::kHeaderSize + kDataSize) == 0, "the ring is made");
        return descriptor;
    }();
    uint64_t head, tail, since;
    if (size < sizeof head + sizeof tail + sizeof since)
        return 0;
    std::memcpy(&head, bytes, sizeof head);
    std::memcpy(&tail, bytes + 8, sizeof tail);
    std::memcpy(&since, bytes + 16, sizeof since);
    const ring::Mapping writer(file, true, kDataSize);
    std::memset(writer.Header(), 0, ring::kHeaderSize);
    const ring::Hello identity{ring::kMagic, ring::kVersion};
    std::memcpy(writer.Header(), &identity, sizeof identity);
    writer.SetHead(head);
    writer.SetTail(tail);
    const size_t data = std::min(size - 24, kDataSize);
    std::memcpy(writer.At(0), bytes + 24, data);
    std::memset(writer.At(data), 0, kDataSize - data);

    const ring::Mapping mapping(file, false, kDataSize);
    ring::Reader reader(mapping, since);
    std::optional<uint64_t> last;
    // Each step passes over a record at least.
    for (size_t steps = 0;; ++steps) {
        fuzz::Require(steps <= kDataSize / sizeof(ring::Record), "the reader comes to an end");
        const uint64_t before = reader.Position();
        const ring::Reader::Step step = reader.Next();
        if (step.kind == ring::Reader::Step::kPaused)
            continue;
        if (step.kind != ring::Reader::Step::kEvent)
            break;
        const std::string encoded = Encode(step.message);
        const uint64_t end = reader.Position(), start = end - ring::RecordSize(encoded.size());
        fuzz::Require(tail <= before && before <= start && start < end && end <= head,
                      "an event lies whole between where the reader was and the end");
        ring::Record record;
        std::memcpy(&record, mapping.At(start), sizeof record);
        fuzz::Require(record.length == encoded.size() &&
                          std::memcmp(mapping.At(start) + sizeof record, encoded.data(), encoded.size()) == 0,
                      "an event is what its record holds");
        fuzz::Require(encoded.size() <= kLargestMessage, "no event is larger than the largest");
        fuzz::Require(record.time >= since, "only events sent since the reader began to listen are heard");
        fuzz::Require(step.missed == 0 && (!last || record.sequence > *last),
                      "events come in the order of their numbers, and none is missed");
        last = record.sequence;
    }
    return 0;
}
