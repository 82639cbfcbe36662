#include "platform/Bundle.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

using test::fs::path;

// What a loaded library says it is, or "none" when nothing was loaded.
std::string NameOf(const std::optional<Bundle>& bundle)
{
    auto* name = bundle ? bundle->Find<const char*()>("BundleName") : nullptr;
    return name ? name() : "none";
}

struct BundleTest : testing::Test {
    test::TempFolder folder;
    path library = folder / "library.so";

    void Place(const char* built) { test::fs::copy_file(built, library, test::fs::copy_options::overwrite_existing); }
};

TEST_F(BundleTest, LoadsTheFileThatIsThereNowAndEachOnceWhileItStaysLoaded)
{
    Place(FIRST_BUNDLE);
    const std::optional<Bundle> first = Bundle::OpenLibrary(library);
    EXPECT_EQ(NameOf(first), "first");

    // Another library in the same place, while the first is still loaded, and another beside it.
    const path moved = folder / "moved.so";
    test::fs::rename(library, moved);
    Place(SECOND_BUNDLE);
    const std::optional<Bundle> second = Bundle::OpenLibrary(library);
    EXPECT_EQ(NameOf(second), "second");
    EXPECT_EQ(NameOf(Bundle::OpenLibrary(SECOND_BUNDLE)), "second");

    // The same file by another name is the same code.
    const std::optional<Bundle> again = Bundle::OpenLibrary(moved);
    ASSERT_EQ(NameOf(again), "first");
    EXPECT_EQ(again->Find<const char*()>("BundleName"), first->Find<const char*()>("BundleName"));

    // The loader now knows the first by the names of two descriptors that are closed again, which the next file
    // opened gets in turn.
    const path third = folder / "third.so";
    test::fs::copy_file(SECOND_BUNDLE, third);
    EXPECT_EQ(NameOf(Bundle::OpenLibrary(third)), "second");
}

// Each is loaded by the name of a descriptor, and the numbers of descriptors are used again as soon as they are closed.
TEST_F(BundleTest, ThreadsThatLoadAndUnloadAtOnceEachGetTheirOwnLibrary)
{
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        const path own = folder / ("library" + std::to_string(index) + ".so");
        test::fs::copy_file(index % 2 ? SECOND_BUNDLE : FIRST_BUNDLE, own);
        threads.emplace_back([own, expected = index % 2 ? "second" : "first"] {
            for (int round = 0; round < 1000; ++round) {
                const std::optional<Bundle> bundle = Bundle::OpenLibrary(own);
                ASSERT_EQ(NameOf(bundle), expected) << own << " in round " << round;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST_F(BundleTest, WhatIsNoRegularFileIsNotLoadedAndNotWaitedFor)
{
    EXPECT_EQ(NameOf(Bundle::OpenLibrary("")), "none");
    EXPECT_EQ(NameOf(Bundle::OpenLibrary(library)), "none");
    EXPECT_EQ(NameOf(Bundle::OpenLibrary(folder.Path())), "none");

    ASSERT_EQ(mkfifo(library.c_str(), 0600), 0);
    EXPECT_TRUE(test::EndsWithoutWaitingFor(library, [&] { EXPECT_EQ(NameOf(Bundle::OpenLibrary(library)), "none"); }));
}

} // namespace
} // namespace platform
