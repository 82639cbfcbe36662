/*
 * Checks file URLs made from paths: é becomes its two UTF-8 bytes, %C3%A9, and a relative path
 * starts at the current folder.
 */
#include "platform/Url.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Url, EncodesPathsAndCompletesRelativeOnes)
{
    EXPECT_EQ(FileUrlFromPath("/a b/é#?%.html"), "file://localhost/a%20b/%C3%A9%23%3F%25.html");
    EXPECT_EQ(FileUrlFromPath("x"), FileUrlFromPath(std::filesystem::current_path() / "x"));
    EXPECT_EQ(FileUrlFromPath(""), std::nullopt);
}

} // namespace
} // namespace platform
