#pragma once

#include "platform/Descriptor.h"

#include <cstdint>
#include <memory>
#include <sys/types.h>

namespace platform {

// Pixels in shared memory: one process draws them, and another shows them without a copy. The memory is sealed
// against shrinking, so whatever its owner does later, reading it is safe.
class Surface {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kBytesPerPixel = 4;

    // The start of the memory. The pixels follow at once.
    struct Header {
        int32_t width;
        int32_t height;
    };

    // Null when the size is out of range or there is no memory.
    static std::unique_ptr<Surface> Create(int width, int height);
    // A surface of the process `owner`, for reading only. Null when the id names none, or names memory that is
    // not sealed or is too small for the size that it claims.
    static std::unique_ptr<const Surface> Lookup(pid_t owner, uint32_t id);

    ~Surface();

    // For the owner to hand to Lookup. It passes to a later surface once this one is destroyed.
    uint32_t Id() const { return m_memory.Get(); }
    // Whether Lookup would find this very surface.
    bool IsKnownAs(pid_t owner, uint32_t id) const;

    int Width() const { return m_header.width; }
    int Height() const { return m_header.height; }
    size_t BytesPerRow() const { return kBytesPerPixel * m_header.width; }
    // Rows from the top down; a pixel is the bytes blue, green, red, alpha.
    uint8_t* Pixels() { return m_mapping + sizeof(Header); }
    const uint8_t* Pixels() const { return m_mapping + sizeof(Header); }

private:
    Surface(Descriptor memory, Header header, uint8_t* mapping);
    static std::unique_ptr<Surface> Map(Descriptor memory, const Header& header, int protection);

    Header m_header;
    Descriptor m_memory;
    uint8_t* m_mapping;
};

} // namespace platform
