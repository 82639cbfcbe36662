#include "platform/Bundle.h"

#include "support/Files.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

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
