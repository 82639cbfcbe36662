/*
 * Checks that pixels outlive the surface that drew them while another one still maps them, and
 * that Lookup turns down memory whose header, size or seals do not fit. Forge builds such memory
 * by hand.
 */
#include "platform/Surface.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

namespace platform {
namespace {

Descriptor Forge(Surface::Header header, size_t size, int seals)
{
    Descriptor memory(memfd_create("forged", MFD_ALLOW_SEALING));
    EXPECT_EQ(write(memory.Get(), &header, sizeof header), ssize_t(sizeof header));
    EXPECT_EQ(ftruncate(memory.Get(), size), 0);
    EXPECT_EQ(fcntl(memory.Get(), F_ADD_SEALS, seals), 0);
    return memory;
}

TEST(Surface, SharesItsPixelsForAsLongAsAnyoneShowsThem)
{
    auto drawn = Surface::Create(3, 2);
    const uint32_t id = drawn->Id();
    const auto shown = Surface::Lookup(getpid(), id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(std::pair(shown->Width(), shown->Height()), std::pair(3, 2));
    EXPECT_TRUE(shown->IsKnownAs(getpid(), id));
    EXPECT_NE(ftruncate(id, 0), 0);

    // The last byte of 3 * 2 pixels with 4 bytes each.
    drawn->Pixels()[23] = 7;
    drawn.reset();
    // The new surface may get the descriptor number that was just freed, so the number alone does
    // not identify a surface.
    drawn = Surface::Create(3, 2);
    EXPECT_EQ(shown->Pixels()[23], 7);
    EXPECT_FALSE(shown->IsKnownAs(getpid(), drawn->Id()));
}

TEST(Surface, RefusesWhatCouldNotBeReadSafely)
{
    constexpr size_t kSize = sizeof(Surface::Header) + 100 * 100 * 4;
    const auto isAccepted = [](const Descriptor& memory) { return Surface::Lookup(getpid(), memory.Get()) != nullptr; };
    EXPECT_TRUE(isAccepted(Forge({100, 100}, kSize, F_SEAL_SHRINK)));
    EXPECT_FALSE(isAccepted(Forge({100, 100}, kSize - 1, F_SEAL_SHRINK)));
    EXPECT_FALSE(isAccepted(Forge({100, 100}, kSize, F_SEAL_GROW)));
    // Two negative sides multiply to the same 10000 pixels, so each side needs its own check.
    EXPECT_FALSE(isAccepted(Forge({-100, -100}, kSize, F_SEAL_SHRINK)));
    // The size would be 2^62 bytes, which 32-bit arithmetic wraps to 0.
    EXPECT_FALSE(isAccepted(Forge({1 << 30, 1 << 30}, kSize, F_SEAL_SHRINK)));
    EXPECT_FALSE(isAccepted(Descriptor(open("/dev/zero", O_RDONLY))));
    EXPECT_FALSE(isAccepted(Descriptor()));
}

} // namespace
} // namespace platform
