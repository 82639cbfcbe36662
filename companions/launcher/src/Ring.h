#pragma once

#include "Message.h"
#include "platform/Descriptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The log into which a process writes its global events, and from which every host that wants them reads, each at its
// own pace. It lives in a memory file whose size is sealed, so that a reader's mapping can never fault. A header page
// holds where the events begin and end; behind it the events follow one another round the data, each a record and
// the message's bytes. The data is mapped twice over, one copy right after the other, so that a record that runs past
// the end of the data reads on at its start.
//
// The writer moves the beginning past the records that it is about to overwrite before it writes, and the end past a
// record once that is whole. A reader copies a record out and then checks that the beginning has not passed it
// meanwhile; its sequence numbers, one more for each event, tell how many it has missed.
namespace launcher::ring {

using platform::Descriptor;

inline constexpr uint32_t kMagic = 0x48425852;
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 4096;
// Four of the largest events.
inline constexpr size_t kDataSize = 4 * kLargestMessage;
// Where the header keeps the positions, counted in bytes since the first event: the end of the last whole record, and
// the beginning of the oldest that may still be read. Each on a line of its own.
inline constexpr size_t kMagicAt = 0, kVersionAt = 4, kHeadAt = 64, kTailAt = 128;

struct Record {
    uint64_t sequence;
    // CLOCK_MONOTONIC, in nanoseconds: a host that joins later reads only what was sent after it began to listen.
    uint64_t time;
    uint32_t length;
    uint32_t reserved;
};
static_assert(sizeof(Record) == 24);

constexpr size_t RecordSize(size_t length)
{
    return sizeof(Record) + (length + 7) / 8 * 8;
}

// The clock of the records' times.
uint64_t Now();

// What a sender hands to a host that connects, with the ring's descriptor beside it. The host answers each byte that
// wakes it, once it has read what there was, with the position that it has read up to, as eight bytes.
struct Hello {
    uint32_t magic;
    uint32_t version;
};

// What a sender that leaves hands to each host that has not mapped its ring yet, with the ring's descriptor beside it,
// so that they still hear what it sent last. It names the sender's socket.
struct Offer {
    Hello hello;
    char name[64];
};

// The ring's header and its data twice over, in this process.
class Mapping {
public:
    // Throws std::system_error.
    Mapping(int descriptor, bool isWritable, size_t dataSize = kDataSize);
    ~Mapping();
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    size_t DataSize() const { return m_dataSize; }
    uint64_t Head() const { return Load(kHeadAt); }
    uint64_t Tail() const { return Load(kTailAt); }
    void SetHead(uint64_t head) const { Store(kHeadAt, head); }
    void SetTail(uint64_t tail) const { Store(kTailAt, tail); }
    // The data at a position, from which as much as the data holds may be read or written.
    char* At(uint64_t position) const { return m_base + kHeaderSize + position % m_dataSize; }
    char* Header() const { return m_base; }

private:
    uint64_t Load(size_t at) const;
    void Store(size_t at, uint64_t value) const;

    size_t m_dataSize;
    char* m_base;
};

// The ring of this process, which only it writes.
class Ring {
public:
    // What stays behind the end when every reader has passed it, so that a host which joins a moment after an event
    // still finds it.
    static constexpr size_t kKeptBehind = 4 << 20;

    Ring();

    // A descriptor that only reads, for the hosts that connect.
    int ReadOnly() const { return m_readOnly.Get(); }
    const Mapping& View() const { return m_mapping; }

    // Appends a message of at most the largest size. False, with nothing written, when that would overwrite what lies
    // past `keepFrom`.
    bool Append(const MessageView& message, std::optional<uint64_t> keepFrom);
    // Gives the pages that every reader has passed back to the system, but for those kept behind the end.
    void Release(uint64_t passed);
    // The bytes of memory that the ring holds.
    size_t Held() const;

private:
    Descriptor m_file;
    Descriptor m_readOnly;
    Mapping m_mapping;
    uint64_t m_sequence = 0;
    uint64_t m_releasedTo = 0;
};

// Reads the events of one ring in order, trusting nothing that it finds there.
class Reader {
public:
    struct Step {
        // A reader that has paused has copied or passed over the most that a step may, without an event to show for
        // it, and goes on from there at the next call.
        enum Kind { kCaughtUp, kEvent, kBroken, kPaused } kind;
        Message message;
        // The events lost, overwritten before they were read, just before this one.
        uint64_t missed = 0;
        // What was wrong, for a broken ring.
        std::string why;
        // The bytes of records that it copied or passed over on the way, which count against the caller's turn.
        size_t cost = 0;
    };

    // The most bytes of records that one step copies or passes over before it pauses, so that neither a ring full of
    // events that this host is not to hear, however fast they come, nor a writer that keeps overwriting what is being
    // copied holds the reader on it for long.
    static constexpr size_t kMostInAStep = 4 << 20;

    // Reads the ring from its beginning on, or from `from`, but only the events sent at `since` or later.
    Reader(const Mapping& mapping, uint64_t since, std::optional<uint64_t> from = std::nullopt);

    // Checks that the descriptor is a memory file of a ring's size that can neither grow nor shrink, and maps it.
    // Throws std::runtime_error saying what is wrong.
    static std::unique_ptr<Mapping> Adopt(int descriptor, size_t dataSize = kDataSize);

    Step Next();
    // How far it has read.
    uint64_t Position() const { return m_next; }
    // Whether there is more to read than it has read.
    bool IsBehind() const { return m_mapping.Head() != m_next; }

private:
    Step Broken(std::string why) const { return {Step::kBroken, {}, 0, std::move(why)}; }
    bool Copy(const char* bytes, size_t length, Message& message) const;

    const Mapping& m_mapping;
    const uint64_t m_since;
    uint64_t m_next;
    // The number of the last record read, which the next one's has to be above: one above it, unless the beginning
    // has passed the reader meanwhile. Kept rather than the next one's, which the largest number has none of.
    std::optional<uint64_t> m_last;
    // Whether the beginning passed it since the last event it read.
    bool m_hasSkipped = false;
    // How many times in a row the writer has overwritten what it copied.
    int m_overtaken = 0;
};

} // namespace launcher::ring
