#include "platform/Surface.h"

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>

namespace platform {
namespace {

using Header = Surface::Header;

bool IsInRange(const Header& header)
{
    return header.width > 0 && header.width <= Surface::kMaxSide && header.height > 0 &&
           header.height <= Surface::kMaxSide;
}

size_t ByteCount(const Header& header)
{
    return sizeof header + Surface::kBytesPerPixel * header.width * header.height;
}

// An id is the number of the owner's descriptor.
std::string PathOf(pid_t owner, uint32_t id)
{
    return "/proc/" + std::to_string(owner) + "/fd/" + std::to_string(id);
}

// The id may name any descriptor of the owner's.
Descriptor OpenSealed(const std::string& path)
{
    Descriptor memory = OpenRegularFileForReading(path.c_str());
    const int seals = fcntl(memory.Get(), F_GET_SEALS);
    return seals >= 0 && (seals & F_SEAL_SHRINK) ? std::move(memory) : Descriptor();
}

} // namespace

std::unique_ptr<Surface> Surface::Create(int width, int height)
{
    const Header header{width, height};
    Descriptor memory(memfd_create("harbex-surface", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    const bool isReady = IsInRange(header) && memory && ftruncate(memory.Get(), ByteCount(header)) == 0 &&
                         pwrite(memory.Get(), &header, sizeof header, 0) == sizeof header &&
                         fcntl(memory.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) == 0;
    return isReady ? Map(std::move(memory), header, PROT_READ | PROT_WRITE) : nullptr;
}

std::unique_ptr<const Surface> Surface::Lookup(pid_t owner, uint32_t id)
{
    Descriptor memory = OpenSealed(PathOf(owner, id));
    Header header{};
    struct stat status {};
    const bool isSound = memory && pread(memory.Get(), &header, sizeof header, 0) == sizeof header &&
                         IsInRange(header) && fstat(memory.Get(), &status) == 0 &&
                         std::cmp_greater_equal(status.st_size, ByteCount(header));
    return isSound ? Map(std::move(memory), header, PROT_READ) : nullptr;
}

std::unique_ptr<Surface> Surface::Map(Descriptor memory, const Header& header, int protection)
{
    void* mapping = mmap(nullptr, ByteCount(header), protection, MAP_SHARED, memory.Get(), 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<Surface>(new Surface(std::move(memory), header, static_cast<uint8_t*>(mapping)));
}

Surface::Surface(Descriptor memory, Header header, uint8_t* mapping)
    : m_header(header), m_memory(std::move(memory)), m_mapping(mapping)
{
}

Surface::~Surface()
{
    munmap(m_mapping, ByteCount(m_header));
}

bool Surface::IsKnownAs(pid_t owner, uint32_t id) const
{
    struct stat mine {};
    struct stat named {};
    return fstat(m_memory.Get(), &mine) == 0 && stat(PathOf(owner, id).c_str(), &named) == 0 &&
           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

} // namespace platform
