/*
 * Checks which handlers a post on the shared center reaches and in what order, and that handlers
 * may end observations while a post is under way.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(NotificationCenter, TellsTheObserversOfANameAndAnObject)
{
    NotificationCenter& center = NotificationCenter::Default();
    int first = 0, second = 0;
    std::string heard;
    // A null object here hears the name posted with either object, hence both "a1" and "a2".
    const auto any =
        center.AddObserver("name", nullptr, [&](void* object) { heard += object == &first ? "a1 " : "a2 "; });
    const auto one = center.AddObserver("name", &second, [&](void*) { heard += "one "; });

    center.Post("name", &first);
    center.Post("other", &second);
    center.Post("name", &second);
    EXPECT_EQ(heard, "a1 a2 one ");
}

TEST(NotificationCenter, AHandlerMayEndItsOwnObservationAndALaterOne)
{
    NotificationCenter& center = NotificationCenter::Default();
    NotificationCenter::Observation first, second;
    int calls = 0;
    first = center.AddObserver("name", nullptr, [&](void*) {
        first.reset();
        // The second handler has not yet run in this post; if it still did, calls would reach 11.
        second.reset();
        ++calls;
    });
    second = center.AddObserver("name", nullptr, [&](void*) { calls += 10; });

    center.Post("name", nullptr);
    center.Post("name", nullptr);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace platform
