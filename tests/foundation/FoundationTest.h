/*
 * Gives the foundation tests their common ground: a fixture with a temporary folder and an
 * autorelease pool, a way to send the global log into that folder, and helpers that turn objects
 * and exceptions into plain strings for matchers. Tests that capture the log leave it to TearDown
 * to restore the default one.
 */
#pragma once

#include "base/IKZAutoReleasePool.h"
#include "base/KZException.h"
#include "data/IKZList.h"
#include "data/IKZNumber.h"
#include "io/IKZChannel.h"
#include "support/Files.h"
#include "support/TrickleChannel.h"
#include "system/KZSysError.h"
#include "thread/KZSynchronized.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace kzfoundation::tests {

using namespace base;
using namespace data;
using namespace io;
using namespace system;
using namespace thread;
using namespace util;
using test::TrickleChannel;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Runs a test inside a pool and gives it a folder.
class FoundationTest : public testing::Test {
protected:
    IKZString* PathOf(const char* name) const { return IKZString::Create((m_folder / name).string()); }

    // Sends the global log to a file from here on. LogText reads it.
    void CaptureLog() const { IKZLog::SetLog(IKZLog::Create(PathOf("log"), false)); }
    std::string LogText() const { return test::ReadFile(m_folder / "log"); }
    void TearDown() override { IKZLog::SetLog(IKZLog::DefaultLog()); }

    // Members are destroyed in reverse order, so the pool drains, and objects it releases go,
    // while the folder still exists.
    test::TempFolder m_folder;
    AutoReleasePoolScope m_pool;
};

// The message of the exception, exactly of class Kind, that `work` throws.
template <class Kind, class Work>
std::string Thrown(Work work)
{
    try {
        work();
    } catch (const IKZException& exception) {
        // The class must match exactly. A derived or different one gives a text starting with "a
        // ", so that the failed match shows what was thrown.
        return typeid(exception) == typeid(Kind) ? ToUTF8(exception.GetMessage())
                                                 : ToUTF8(IKZString::Format("a %&", exception));
    }
    return "nothing thrown";
}

// Commas in the statement must stand inside parentheses, or the preprocessor splits it there.
#define EXPECT_THROWS(statement, Kind, message) EXPECT_THAT(Thrown<Kind>([&] { statement; }), message)

inline std::string Text(const IKZType* object)
{
    return ToUTF8(object->Description());
}

inline std::vector<std::string> Texts(IKZIterator* iterator)
{
    std::vector<std::string> texts;
    for (const IKZType* element : Each(iterator))
        texts.push_back(Text(element));
    return texts;
}

inline IKZNumber* Number(int value)
{
    return IKZNumber::Create(value);
}

} // namespace kzfoundation::tests
