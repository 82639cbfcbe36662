#include "Ring.h"

#include "Check.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The fences order a writer and a reader in two processes, which the thread sanitizer cannot see; within one process a
// reader is never overwritten, and needs none of them.
#ifdef __SANITIZE_THREAD__
#pragma GCC diagnostic ignored "-Wtsan"
#endif

namespace launcher::ring {
namespace {

constexpr uint64_t kPage = 4096;

} // namespace

uint64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1'000'000'000 + uint64_t(now.tv_nsec);
}

Mapping::Mapping(int descriptor, bool isWritable, size_t dataSize) : m_dataSize(dataSize)
{
    const int protection = PROT_READ | (isWritable ? PROT_WRITE : 0);
    // The room for both copies is taken first, so that nothing else comes between them.
    void* base =
        mmap(nullptr, kHeaderSize + 2 * dataSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), "mmap");
    m_base = static_cast<char*>(base);
    if (mmap(m_base, kHeaderSize + dataSize, protection, MAP_SHARED | MAP_FIXED, descriptor, 0) == MAP_FAILED ||
        mmap(m_base + kHeaderSize + dataSize, dataSize, protection, MAP_SHARED | MAP_FIXED, descriptor, kHeaderSize) ==
            MAP_FAILED) {
        const int reason = errno;
        munmap(m_base, kHeaderSize + 2 * dataSize);
        throw std::system_error(reason, std::generic_category(), "mmap");
    }
}

Mapping::~Mapping()
{
    munmap(m_base, kHeaderSize + 2 * m_dataSize);
}

uint64_t Mapping::Load(size_t at) const
{
    return std::atomic_ref(*reinterpret_cast<uint64_t*>(m_base + at)).load(std::memory_order_acquire);
}

void Mapping::Store(size_t at, uint64_t value) const
{
    std::atomic_ref(*reinterpret_cast<uint64_t*>(m_base + at)).store(value, std::memory_order_release);
}

namespace {

Descriptor MakeFile()
{
    Descriptor file(Check(memfd_create("harbex-events", MFD_CLOEXEC | MFD_ALLOW_SEALING), "memfd_create"));
    Check(ftruncate(file.Get(), kHeaderSize + kDataSize), "ftruncate");
    Check(fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL), "F_ADD_SEALS");
    return file;
}

// A new open file that only reads, rather than the same one, whose access mode the receiver could otherwise use.
Descriptor ReadOnlyOf(const Descriptor& file)
{
    const std::string path = "/proc/self/fd/" + std::to_string(file.Get());
    return Descriptor(Check(open(path.c_str(), O_RDONLY | O_CLOEXEC), "open"));
}

} // namespace

Ring::Ring() : m_file(MakeFile()), m_readOnly(ReadOnlyOf(m_file)), m_mapping(m_file.Get(), true)
{
    const Hello identity{kMagic, kVersion};
    std::memcpy(m_mapping.Header() + kMagicAt, &identity, sizeof identity);
}

bool Ring::Append(const MessageView& message, std::optional<uint64_t> keepFrom)
{
    const size_t length = EncodedSize(message);
    const uint64_t head = m_mapping.Head(), size = RecordSize(length);
    uint64_t tail = m_mapping.Tail();
    if (length > kLargestMessage || (keepFrom && head + size - *keepFrom > kDataSize))
        return false;
    while (head + size - tail > kDataSize) {
        Record oldest;
        std::memcpy(&oldest, m_mapping.At(tail), sizeof oldest);
        tail += RecordSize(oldest.length);
    }
    // Readers that copy what is overwritten learn so from the beginning, which is therefore moved first.
    m_mapping.SetTail(tail);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const Record record{++m_sequence, Now(), uint32_t(length), 0};
    char* at = m_mapping.At(head);
    std::memcpy(at, &record, sizeof record);
    at += sizeof record;
    for (const std::string_view field : message) {
        std::memcpy(at, field.data(), field.size());
        at[field.size()] = '\0';
        at += field.size() + 1;
    }
    m_mapping.SetHead(head + size);
    return true;
}

void Ring::Release(uint64_t passed)
{
    const uint64_t head = m_mapping.Head();
    uint64_t tail = m_mapping.Tail();
    const uint64_t until = std::min(passed, head - std::min<uint64_t>(head, kKeptBehind));
    for (Record oldest; tail < until; tail += RecordSize(oldest.length)) {
        std::memcpy(&oldest, m_mapping.At(tail), sizeof oldest);
        if (tail + RecordSize(oldest.length) > until)
            break;
    }
    m_mapping.SetTail(tail);
    // Only whole pages between the oldest place that still holds the newest data and the beginning.
    uint64_t from = std::max(m_releasedTo, head - std::min<uint64_t>(head, kDataSize));
    from = (from + kPage - 1) / kPage * kPage;
    const uint64_t to = tail / kPage * kPage;
    if (from >= to)
        return;
    m_releasedTo = to;
    for (uint64_t at = from; at < to;) {
        const uint64_t offset = at % kDataSize, length = std::min(to - at, kDataSize - offset);
        fallocate(m_file.Get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(kHeaderSize + offset), off_t(length));
        at += length;
    }
}

size_t Ring::Held() const
{
    struct stat status {};
    fstat(m_file.Get(), &status);
    return size_t(status.st_blocks) * 512;
}

std::unique_ptr<Mapping> Reader::Adopt(int descriptor, size_t dataSize)
{
    const int seals = fcntl(descriptor, F_GET_SEALS);
    if (seals < 0 || (seals & (F_SEAL_SHRINK | F_SEAL_GROW)) != (F_SEAL_SHRINK | F_SEAL_GROW))
        throw std::runtime_error("its log of events could change its size");
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        uint64_t(status.st_size) != kHeaderSize + dataSize)
        throw std::runtime_error("its log of events is not of the size that logs have");
    auto mapping = std::make_unique<Mapping>(descriptor, false, dataSize);
    Hello identity;
    std::memcpy(&identity, mapping->Header() + kMagicAt, sizeof identity);
    if (identity.magic != kMagic || identity.version != kVersion)
        throw std::runtime_error("its log of events is of another kind");
    return mapping;
}

Reader::Reader(const Mapping& mapping, uint64_t since, std::optional<uint64_t> from)
    : m_mapping(mapping), m_since(since), m_next(from.value_or(mapping.Tail()))
{
}

Reader::Step Reader::Next()
{
    // A writer overtakes a reader during one copy only when it writes a whole ring meanwhile; one that keeps doing so,
    // over however many steps, is not writing events.
    constexpr int kMostOvertaken = 64;
    size_t cost = 0;
    while (m_overtaken < kMostOvertaken) {
        const uint64_t head = m_mapping.Head(), tail = m_mapping.Tail();
        if (head < m_next || tail > head || head - tail > m_mapping.DataSize())
            return Broken("its log of events ends before where it was read to, or holds more than it can");
        if (m_next == head)
            return {Step::kCaughtUp, {}, 0, {}, cost};
        if (cost >= kMostInAStep)
            return {Step::kPaused, {}, 0, {}, cost};
        if (m_next < tail) {
            m_next = tail;
            m_hasSkipped = true;
            continue;
        }

        Record record;
        std::memcpy(&record, m_mapping.At(m_next), sizeof record);
        // Against what is left before the end, since positions near the largest would wrap round to fit.
        const bool fits = record.length <= kLargestMessage && RecordSize(record.length) <= head - m_next;
        // Those sent before this host began to listen are not its to hear, nor to miss.
        const bool isOurs = record.time >= m_since;
        Message message;
        const bool isWhole = fits && (!isOurs || Copy(m_mapping.At(m_next) + sizeof record, record.length, message));
        cost += fits ? RecordSize(record.length) : sizeof record;
        // The writer moves the beginning before it overwrites, so a record that it has not passed was read whole.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_mapping.Tail() > m_next) {
            ++m_overtaken;
            continue;
        }
        m_overtaken = 0;
        if (!fits)
            return Broken("its log of events holds a record that runs past its end or past the largest event");
        if (!isWhole)
            return Broken("its log of events holds a record that is no event");
        if (m_last && (record.sequence <= *m_last || (!m_hasSkipped && record.sequence != *m_last + 1)))
            return Broken("its log of events numbers the events out of order");

        const uint64_t missed = m_last ? record.sequence - *m_last - 1 : 0;
        m_last = record.sequence;
        m_next += RecordSize(record.length);
        m_hasSkipped = false;
        if (isOurs)
            return {Step::kEvent, std::move(message), missed, {}, cost};
    }
    return Broken("its log of events is overwritten faster than it can be read");
}

// Each field straight into its own text, so that an event is copied only once.
bool Reader::Copy(const char* bytes, size_t length, Message& message) const
{
    const char* const end = bytes + length;
    for (std::string& field : message) {
        const auto* separator = static_cast<const char*>(std::memchr(bytes, '\0', size_t(end - bytes)));
        if (!separator)
            return false;
        field.assign(bytes, separator);
        bytes = separator + 1;
    }
    return bytes == end;
}

} // namespace launcher::ring
